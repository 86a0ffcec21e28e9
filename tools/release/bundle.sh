# Which shared libraries go into the release: sourced by the archive maker and the release check.
#
#   bundled_libraries EXECUTABLE   prints "SONAME PATH" for every library that EXECUTABLE loads,
#                                  as this machine resolves it, that is not the system's
#
# What belongs to the system is listed in system-libraries.txt beside this file.

release_tools=$(dirname -- "${BASH_SOURCE[0]}")

is_system_library() {
  local pattern
  while read -r pattern; do
    [[ -z $pattern || $pattern == \#* ]] && continue
    # shellcheck disable=SC2053
    [[ $1 == $pattern ]] && return 0
  done <"$release_tools/system-libraries.txt"
  return 1
}

bundled_libraries() {
  local soname path
  ldd "$1" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }' | while read -r soname path; do
    is_system_library "$soname" || echo "$soname $path"
  done
}
