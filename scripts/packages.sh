# The Debian packages each command needs; sourced by ./run and ./test.
build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libxcb1-dev libgl-dev fonts-wqy-microhei iproute2 util-linux)
test_packages=(googletest libgtest-dev libgmock-dev libbenchmark-dev)
fuzz_packages=(clang libclang-rt-14-dev)
