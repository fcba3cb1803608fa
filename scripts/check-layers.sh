#!/usr/bin/env bash
# Reports every #include in src/ that runs against the declared direction of the layers.
# A file may include the headers of its own folder and of the folders its folder's
# CMakeLists.txt names after DEPENDS, and theirs in turn. Exits 1 when any include does
# not, or when a source file sits in a folder that declares no target.
set -euo pipefail

src=$(cd "$(dirname "$0")/../src" && pwd)

declare -A direct
while IFS= read -r list; do
    folder=${list#"$src/"}
    folder=${folder%/CMakeLists.txt}
    direct[$folder]=$(sed -n 's/^[[:space:]]*DEPENDS[[:space:]]*//p' "$list" | tr '\n' ' ')
done < <(find "$src" -mindepth 2 -name CMakeLists.txt)

# The folders a folder may include from: itself and everything it depends on.
declare -A reach
reach_of() {
    local folder=$1 dep
    [[ -n ${reach[$folder]+set} ]] && return
    reach[$folder]=" $folder "
    for dep in ${direct[$folder]}; do
        reach_of "$dep"
        reach[$folder]+="${reach[$dep]} "
    done
}

status=0
while IFS= read -r file; do
    rel=${file#"$src/"}
    folder=${rel%/*}
    if [[ -z ${direct[$folder]+set} ]]; then
        echo "src/$rel: folder $folder declares no target (add a CMakeLists.txt)"
        status=1
        continue
    fi
    reach_of "$folder"
    while IFS=: read -r line target; do
        included=${target%/*}
        if [[ ${reach[$folder]} != *" $included "* ]]; then
            echo "src/$rel:$line: includes $target, but $folder does not depend on $included"
            status=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(core|app|ui)/' "$file" |
             sed -E 's/^([0-9]+):.*"([^"]*)".*/\1:\2/' || true)
done < <(find "$src" -mindepth 2 \( -name '*.h' -o -name '*.cpp' \) | sort)
exit $status
