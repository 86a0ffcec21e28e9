# What the release's executables ask of the system: sourced by the archive maker and the release
# check.
#
#   foreign_libraries EXECUTABLE   prints each library that EXECUTABLE loads, as this machine
#                                  resolves it, that is not the system's ("SONAME PATH"), and each
#                                  that does not resolve ("SONAME not found"); nothing when all is well
#   newest_glibc FOLDER            prints the newest GNU C library symbol version that any ELF file
#                                  in FOLDER asks for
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

foreign_libraries() {
  local listing soname path
  listing=$(ldd "$1") || return
  while read -r soname path; do
    [[ $path == "not found" ]] || ! is_system_library "$soname" && echo "$soname $path"
  done < <(awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 } $2 == "=>" && $3 == "not" { print $1, "not found" }' <<<"$listing")
  return 0
}

newest_glibc() {
  local file elves=() magic
  while IFS= read -r -d '' file; do
    magic=$(head -c4 -- "$file" | od -An -tx1 | tr -d ' \n')
    [[ $magic != 7f454c46 ]] || elves+=("$file")
  done < <(find "$1" -type f -print0)
  [[ ${#elves[@]} -gt 0 ]] || return 1
  objdump -T "${elves[@]}" | awk 'match($0, /GLIBC_[0-9.]+/) { print substr($0, RSTART + 6, RLENGTH - 6) }' | sort -uV | tail -n1
}
