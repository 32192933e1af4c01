# The Debian packages each command needs; sourced by ./run and ./test.
# Building the programs (libsqlite3-dev for the journal; its libsqlite3-0 is a run-time
# dependency the Debian package's shlibdeps finds; qt6-l10n-tools' lrelease compiles the translations).
build_packages=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev libxcb1-dev libcli11-dev nlohmann-json3-dev
                libsqlite3-dev qt6-l10n-tools libpcap-dev libcap-dev)
# Running them: the Chinese font; Qt's own translations (its file dialog and buttons in the
# window's language); ip and unshare for the demo's private namespaces.
run_packages=(fonts-wqy-microhei qt6-translations-l10n iproute2 util-linux)
# The test suites, and checking the Debian package; promtool (prometheus) for the watch's
# metrics and alerts; systemd (systemd-analyze, and the init booted in a copy of the system to run
# the watch's service) and acl (getfacl) for that service; faketime for a watch's list of a day
# ago; the desktop session's X server, window manager, X tools, D-Bus, accessibility bus and its
# Python bindings; the Cockpit page's browser, its driver and selenium, and Cockpit's web server
# and bridge (not the metapackage cockpit, whose recommends bring NetworkManager).
test_packages=(libgtest-dev dpkg-dev file lintian desktop-file-utils appstream man-db ansible-core pyflakes3 yamllint prometheus
               systemd acl faketime
               xvfb xauth openbox x11-utils xdotool dbus at-spi2-core python3-gi gir1.2-atspi-2.0
               chromium chromium-driver python3-selenium cockpit-ws cockpit-bridge)
fuzz_packages=(clang libclang-rt-dev)
# The checks of the sources' shape and of what clang-tidy finds.
lint_packages=(clang-format clang-tidy)
