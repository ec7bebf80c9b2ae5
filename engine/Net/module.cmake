# libcurl (multi interface) for WebRequest; Boost.Beast on Asio with OpenSSL for WebSocket.
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Boost REQUIRED)
find_package(Threads REQUIRED)
target_link_libraries(${HV_TARGET} PUBLIC CURL::libcurl OpenSSL::SSL OpenSSL::Crypto Boost::headers Threads::Threads)
