# The browser engine of the web views (WebKitGTK), private: only BrowserWebView.cpp
# includes it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HV_WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
target_link_libraries(${HV_TARGET} PRIVATE PkgConfig::HV_WEBKIT)
