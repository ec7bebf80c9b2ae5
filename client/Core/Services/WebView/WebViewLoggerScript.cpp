#include "Core/Services/WebView/WebViewLogger.h"

namespace hv {

// Wraps console, XMLHttpRequest and fetch; each event posts {"logType", "data"} over
// the bridge. A failure to post is reported once on the page's own console.error as it
// was before wrapping, so that the report cannot call itself.
const std::string& WebViewLogger::Script() {
  static const std::string script = R"JS((function () {
  var bridge = window.hvBridge;
  var originalError = console.error;
  var postFailed = false;
  function post(type, data) {
    try {
      if (!bridge) return;
      var text = (data !== null && typeof data === 'object') ? JSON.stringify(data) : String(data);
      bridge.post(JSON.stringify({ logType: type, data: text }));
    } catch (e) {
      if (postFailed) return;
      postFailed = true;
      try { originalError.call(console, 'WebView logger: cannot post: ' + e); } catch (ignored) {}
    }
  }
  ['log', 'warn', 'error', 'info', 'debug'].forEach(function (name) {
    var kept = console[name];
    console[name] = function () {
      kept.apply(console, arguments);
      var parts = [];
      for (var i = 0; i < arguments.length; i++) {
        var a = arguments[i];
        if (a !== null && typeof a === 'object') {
          try { parts.push(JSON.stringify(a)); } catch (e) { parts.push('[Object]'); }
        } else {
          parts.push(String(a));
        }
      }
      post('console.' + name, parts.join(' '));
    };
  });
  var XHR = window.XMLHttpRequest;
  if (XHR) {
    var open = XHR.prototype.open, send = XHR.prototype.send, setHeader = XHR.prototype.setRequestHeader;
    XHR.prototype.open = function (method, url) {
      this.__hvLog = { method: String(method), url: String(url), start: Date.now(), headers: {} };
      return open.apply(this, arguments);
    };
    XHR.prototype.setRequestHeader = function (name, value) {
      if (this.__hvLog) this.__hvLog.headers[name] = value;
      return setHeader.apply(this, arguments);
    };
    XHR.prototype.send = function (body) {
      var log = this.__hvLog, xhr = this;
      if (log) {
        var bodyText = (body === undefined || body === null) ? undefined : (typeof body === 'string' ? body : '[Binary Data]');
        xhr.addEventListener('loadstart', function () {
          var r = { method: log.method, url: log.url, headers: JSON.stringify(log.headers) };
          if (bodyText !== undefined) r.body = bodyText;
          post('xhr.request', r);
        });
        xhr.addEventListener('load', function () {
          var headers = {};
          (xhr.getAllResponseHeaders() || '').split(/\r?\n/).forEach(function (line) {
            var p = line.split(': ');
            if (p.length === 2) headers[p[0]] = p[1];
          });
          var text = '';
          try { text = xhr.responseText || ''; } catch (e) {}
          post('xhr.response', { method: log.method, url: log.url, status: xhr.status, statusText: xhr.statusText,
            responseHeaders: JSON.stringify(headers), responseText: text,
            contentType: xhr.getResponseHeader('content-type') || '', duration: (Date.now() - log.start) + 'ms' });
        });
        xhr.addEventListener('error', function () {
          post('xhr.error', { method: log.method, url: log.url, error: 'Network Error' });
        });
      }
      return send.apply(this, arguments);
    };
  }
  var keptFetch = window.fetch;
  if (keptFetch) {
    window.fetch = function (input, init) {
      var options = init || {};
      var method = options.method || (input && input.method) || 'GET';
      var url = typeof input === 'string' ? input : ((input && input.url) || String(input));
      var start = Date.now();
      var headers = {};
      try { new Headers(options.headers || (input && input.headers) || {}).forEach(function (v, k) { headers[k] = v; }); } catch (e) {}
      var request = { method: method, url: url, headers: JSON.stringify(headers) };
      if (options.body !== undefined && options.body !== null) {
        request.body = typeof options.body === 'string' ? options.body : '[Binary Data]';
      }
      post('fetch.request', request);
      return keptFetch.apply(this, arguments).then(function (response) {
        var h = {};
        response.headers.forEach(function (v, k) { h[k] = v; });
        var r = { method: method, url: url, status: response.status, statusText: response.statusText,
          responseHeaders: JSON.stringify(h), duration: (Date.now() - start) + 'ms' };
        response.clone().text().then(function (text) {
          r.responseText = text || '';
          r.contentType = response.headers.get('content-type') || '';
          post('fetch.response', r);
        }, function () {
          r.error = 'Failed to read response body';
          post('fetch.response', r);
        });
        return response;
      }, function (error) {
        post('fetch.error', { method: method, url: url, error: (error && error.message) || 'Network Error',
          duration: (Date.now() - start) + 'ms' });
        throw error;
      });
    };
  }
  post('webview.ready', 'WebView logger initialized');
})();)JS";
  return script;
}

}  // namespace hv
