#!/usr/bin/env bash
# Builds the C libraries the engine links, for WebAssembly, from Debian's own source packages,
# into a prefix cached on this machine and keyed by the package versions and this script.
# Prints the prefix on stdout. Nothing is fetched from anywhere but the Debian archive, and
# emscripten's ports are not used (its cache is read-only in the Debian package).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

tools=(emscripten dpkg-dev cmake make autotools-dev)
source "$here/install-missing.sh"
install_missing "knifegame web" "${tools[@]}"

# Source package, and the binary package whose candidate version names the source to fetch.
sources=(
  "zlib zlib1g-dev"
  "libpng1.6 libpng-dev"
  "freetype libfreetype-dev"
  "libsdl2 libsdl2-dev"
  "libsdl2-image libsdl2-image-dev"
  "libsdl2-ttf libsdl2-ttf-dev"
  "box2d libbox2d-dev"
  "nlohmann-json3 nlohmann-json3-dev"
  "libogg libogg-dev"
  "libvorbis libvorbis-dev"
)
declare -A version
key_text="emscripten $(dpkg-query -W -f='${Version}' emscripten)
script $(sha256sum "$0" | cut -c1-16)"
for row in "${sources[@]}"; do
  read -r src bin <<<"$row"
  v="$(apt-cache policy "$bin" | awk '/Candidate:/ {print $2}')"
  # A binary-only rebuild (+bN) ships the same source.
  v="${v%+b[0-9]*}"
  [ -n "$v" ] && [ "$v" != "(none)" ] || { echo "knifegame web: no Debian version of $bin" >&2; exit 1; }
  version[$src]="$v"
  key_text+=$'\n'"$src $v"
done
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
cache_root="${KNIFE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/knifegame-web}"
prefix="$cache_root/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

export NODE_PATH=/usr/share/nodejs
mkdir -p "$cache_root"
# Two runs at once: the second waits for the first and then finds the prefix complete.
exec 9>"$cache_root/$key.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
work="$(mktemp -d "$cache_root/build.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# Installed in place (config files keep absolute paths); complete only once marked so.
staging="$prefix"
rm -rf "$staging"
mkdir -p "$staging" "$work/src"
jobs="${KNIFE_WEB_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}"

# deb-src lines live in a private apt state for this step only: the machine's own sources and
# package lists stay as they are, and no root is needed.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources.list.d"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$apt_dir/sources.list" || true
fi
touch "$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
  -o "Debug::NoLocking=1" -o "APT::Sandbox::User=$(id -un)")
echo "knifegame web: fetching Debian sources (key $key)" >&2
apt-get "${apt_opts[@]}" update >&2
# The machine's version first; where the archive no longer serves its source (a security
# pool without sources, say), the newest version it does serve. VERSIONS records what was built.
fetch_source() {
  local src="$1" v
  for v in "${version[$src]}" $(apt-cache "${apt_opts[@]}" showsrc --only-source "$src" |
    awk '/^Version:/ {print $2}' | sort -urV); do
    if (cd "$work/src" && apt-get "${apt_opts[@]}" source --only-source "$src=$v" >&2); then
      built+=$'\n'"built $src $v"
      return 0
    fi
    rm -rf "$work/src/${src}"[-_]*
  done
  echo "knifegame web: no fetchable Debian source of $src" >&2
  return 1
}
built=""
for row in "${sources[@]}"; do
  read -r src _ <<<"$row"
  fetch_source "$src"
done

source_dir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1; }

# Every library is static and found only inside the staging prefix.
emcmake_build() {
  local name="$1" dir="$2"
  shift 2
  echo "knifegame web: building $name" >&2
  emcmake cmake -S "$dir" -B "$work/build/$name" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$staging" -DCMAKE_FIND_ROOT_PATH="$staging" -DCMAKE_PREFIX_PATH=/ \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" >&2
  cmake --build "$work/build/$name" -j "$jobs" >&2
  cmake --install "$work/build/$name" >&2
}

# Debian's repacked zlib drops the files its CMake list names for Windows: its own configure.
echo "knifegame web: building zlib" >&2
(cd "$(source_dir zlib)" && emconfigure ./configure --static --prefix="$staging" >&2 &&
  emmake make -j "$jobs" install >&2)
# Xiph's reference Ogg Vorbis decoder, the same code the desktop build links from Debian, with
# their own configure scripts (libogg's CMake list cannot size its integer types under
# emscripten). Their config.sub predates emscripten: Debian's current one replaces it, as
# dh_update_autotools_config does. libogg ignores the options only libvorbis knows.
for lib in libogg libvorbis; do
  echo "knifegame web: building $lib" >&2
  (cd "$(source_dir "$lib")" && cp /usr/share/misc/config.sub /usr/share/misc/config.guess . &&
    emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$staging" --disable-shared \
      --enable-static --disable-docs --disable-examples --disable-oggtest --with-ogg="$staging" >&2 &&
    emmake make -j "$jobs" install >&2)
done

zlib_here=(-DZLIB_ROOT="$staging" -DZLIB_LIBRARY="$staging/lib/libz.a" -DZLIB_INCLUDE_DIR="$staging/include")
emcmake_build libpng "$(source_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF "${zlib_here[@]}"
# The prefix's zlib, not FreeType's own copy of it: one zlib links once beside libpng's.
emcmake_build freetype "$(source_dir freetype)" -DFT_REQUIRE_ZLIB=ON "${zlib_here[@]}" -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
emcmake_build sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
emcmake_build sdl2_image "$(source_dir libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON
emcmake_build sdl2_ttf "$(source_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
emcmake_build box2d "$(source_dir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF
emcmake_build nlohmann_json "$(source_dir nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
printf '%s%s\n' "$key_text" "$built" >"$staging/VERSIONS"
touch "$staging/.complete"
echo "$prefix"
