# Shared by scripts/run and scripts/test. Sourced, not run.
set -euo pipefail

PYRELLE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Installs whichever packages of scripts/debian-packages.txt are missing.
pyrelle_install_packages() {
    local wanted missing=()
    wanted=$(grep -vE '^\s*(#|$)' "$PYRELLE_ROOT/scripts/debian-packages.txt")
    for p in $wanted; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# pyrelle_build DIR [cmake options...]: configures (once) and builds into DIR.
pyrelle_build() {
    local dir="$1"; shift
    cmake -S "$PYRELLE_ROOT" -B "$dir" -G Ninja "$@"
    cmake --build "$dir" --parallel "$(nproc)"
}
