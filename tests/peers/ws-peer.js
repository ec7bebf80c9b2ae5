// WebSocket test peer on the `ws` package (Debian's node-ws, found through NODE_PATH).
// Usage: node ws-peer.js [PORT]   (0 or none: a free port). Prints "listening PORT".
// Echoes text; "close:CODE" closes with CODE, "drop" drops the TCP connection,
// "burst:N" sends "0".."N-1", "big:N" sends one message of N bytes.
'use strict';
let ws;
try {
  ws = require('ws');
} catch (e) {
  ws = require('/usr/share/nodejs/ws');
}
const port = Number(process.argv[2] || 0);
const server = new ws.WebSocketServer({ host: '127.0.0.1', port, maxPayload: 64 * 1024 * 1024 });
server.on('listening', () => {
  process.stdout.write(`listening ${server.address().port}\n`);
});
server.on('connection', (socket) => {
  socket.on('message', (data, isBinary) => {
    const text = data.toString();
    if (text.startsWith('close:')) {
      socket.close(Number(text.slice(6)));
    } else if (text === 'drop') {
      socket.terminate();
    } else if (text.startsWith('burst:')) {
      const n = Number(text.slice(6));
      for (let i = 0; i < n; ++i) socket.send(String(i));
    } else if (text.startsWith('big:')) {
      socket.send('x'.repeat(Number(text.slice(4))));
    } else {
      socket.send(data, { binary: isBinary });
    }
  });
});
process.on('SIGTERM', () => process.exit(0));
