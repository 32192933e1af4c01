# shellcheck shell=bash
# Sourced by the package suites: the Debian packages built from a build tree, and throwaway
# copies of this system to install them in. The caller sets work (a scratch folder) and version.

# build_debs BUILD_DIR: cpack's packages in $work/out, their paths in cli_deb, desktop_deb and
# cockpit_deb;
# false after cpack's log when it fails.
build_debs() {
  if ! cpack -G DEB --config "$1/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    return 1
  fi
  local arch
  arch=$(dpkg --print-architecture)
  cli_deb=$work/out/vornel-cli_${version}_$arch.deb
  desktop_deb=$work/out/vornel_${version}_$arch.deb
  cockpit_deb=$work/out/cockpit-vornel_${version}_all.deb
  export work cli_deb desktop_deb cockpit_deb version
}

# Whether copies can be made here: root, with mount and network namespaces.
copies_possible() { [ "$(id -u)" -eq 0 ] && unshare --mount --net true 2>/dev/null; }

# in_copy SCRIPT: each copy is an overlay of / on a tmpfs in a private mount and network
# namespace, so nothing installed on this machine changes and nothing run there reaches a
# network. The script runs with $copy the copy's root, and without_raw runs a program there
# without CAP_NET_RAW, so that no capture handle opens; its writes vanish with the namespace.
# copy_namespaces, when set, are unshare's options instead (the caller's network, a PID
# namespace of its own, a time limit before it).
in_copy() {
  local dir how=(unshare --mount --net --propagation private)
  [ -z "${copy_namespaces+set}" ] || how=("${copy_namespaces[@]}")
  dir=$(mktemp -d -p "$work" copy.XXXX)
  "${how[@]}" bash -euo pipefail -c '
    dir=$1 copy=$1/root
    mount -t tmpfs tmpfs "$dir"
    mkdir "$dir/upper" "$dir/scratch" "$copy"
    mount -t overlay overlay -o "lowerdir=/,upperdir=$dir/upper,workdir=$dir/scratch" "$copy"
    mount --rbind /dev "$copy/dev"
    mount -t proc proc "$copy/proc"
    # An earlier vornel installed on this machine would hold the same files.
    chroot "$copy" dpkg --purge cockpit-vornel vornel vornel-cli >/dev/null 2>&1 || true
    without_raw() {
      chroot "$copy" env -u DISPLAY -u WAYLAND_DISPLAY setpriv --bounding-set -net_raw --inh-caps -net_raw "$@"
    }
    eval "$2"' in_copy "$dir" "$1"
}
