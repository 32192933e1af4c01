# What the Ansible tests share, sourced: the collection as its release archive installs it.

# skip_without_archive ARCHIVE: the test is skipped (77) where the build made no archive.
skip_without_archive() {
  [ -f "$1" ] && return
  echo "SKIPPED: no collection archive $1 (the build makes it where ansible-galaxy is)"
  exit 77
}

# install_collection ARCHIVE DIR: installed offline into the collections path DIR; the test
# ends, saying why, when it cannot be.
install_collection() {
  mkdir -p "$2"
  if ! ANSIBLE_COLLECTIONS_PATH=$2 ANSIBLE_GALAXY_CACHE_DIR=$2/.cache ANSIBLE_LOCAL_TEMP=${ANSIBLE_LOCAL_TEMP:-$2/.tmp} \
    ansible-galaxy collection install --offline -p "$2" "$1" >"$2/.install.out" 2>&1; then
    echo "FAIL ansible-galaxy collection install $1:"; cat "$2/.install.out"
    exit 1
  fi
}
