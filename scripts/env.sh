# Shared by the scripts: one ccache for every build tree, so that a second tree costs little.
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/varnock-ccache}
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
jobs=${jobs:-$(nproc)}
CCACHE_BASEDIR=$(git rev-parse --show-toplevel 2>/dev/null || pwd)
export CCACHE_BASEDIR
