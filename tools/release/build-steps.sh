# Steps both release archives are made with; sourced by make-release.sh and make-windows.sh, which
# define `fail MESSAGE` before sourcing it.

# cmake_build FOLDER TARGET OPTIONS...: configures and builds quietly; on failure shows the end of
# what went wrong.
cmake_build() {
  local folder=$1 what=$2 log
  shift 2
  log=$folder.log
  mkdir -p "$(dirname -- "$folder")"
  { cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=Release -DDEMO_TESTS=OFF "$@" &&
    cmake --build "$folder" -j"$(nproc)" --target "$what"; } >"$log" 2>&1 ||
    fail "building $what in $folder failed (log: $log):
$(tail -n 20 -- "$log")"
}

# The licence named for the package's main files in its Debian copyright file.
main_licence() {
  awk '/^Files: \*/ { main = 1 } main && /^License:/ { print $2; exit }' "$1"
}
