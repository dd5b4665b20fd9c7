# The Windows dependencies, each cross-built from its Debian source package into the cache.
# Each recipe is `build_<name> <source folder>`; `dep <name> <source package> <recipe revision>`
# runs it when the Debian version or the revision changed. Raise a revision when its recipe changes.
# shellcheck shell=bash

dep() {
  local name=$1 pkg=$2 revision=$3 version key src
  version=$(source_version "$pkg")
  [ -n "$version" ] || { log "apt knows no source package $pkg"; return 1; }
  key="$version r$revision"
  if is_current "$name" "$key"; then
    log "$name $version: cached"
    return 0
  fi
  log "$name $version: building"
  src=$(fetch_source "$pkg" "$version")
  # An interrupted build of the same version resumes where it stopped (Qt takes hours).
  if [ "$(cat "$cache/build/$name/.kyb-key" 2>/dev/null)" != "$key" ]; then
    rm -rf "$cache/build/$name"
    mkdir -p "$cache/build/$name"
    echo "$key" >"$cache/build/$name/.kyb-key"
  fi
  mkdir -p "$libs_prefix"
  timed "$name $version" "build_$name" "$src"
  mark_current "$name" "$key"
}

cmake_cross() {
  idle cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$libs_prefix" "$@"
}
ninja_install() { idle cmake --build "$1" -j"$jobs" --target install; }

# SQLite: Debian ships the full source tree; the one-file amalgamation is generated on this machine
# (it needs tclsh) and compiled into sqlite3.dll, which Qt's driver and the program share (the
# program registers its SQL functions on the driver's handle, so both must use the one library).
build_sqlite() {
  local b=$cache/build/sqlite
  (cd "$b" && "$1/configure" --disable-tcl >/dev/null && idle make -s sqlite3.c sqlite3.h >/dev/null)
  local flags=(-O2 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS5
    -DSQLITE_ENABLE_RTREE -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_ENABLE_DBSTAT_VTAB
    -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_JSON1 -DSQLITE_THREADSAFE=1 -DSQLITE_MAX_VARIABLE_NUMBER=250000
    "-DSQLITE_API=__declspec(dllexport)")
  local build_dir=$b
  CFLAGS="${flags[*]}" c_dll libsqlite3-0.dll libsqlite3.dll.a "$b/sqlite3.c"
  install -D -m644 "$b/sqlite3.h" "$libs_prefix/include/sqlite3.h"
  install -D -m644 "$1/src/sqlite3ext.h" "$libs_prefix/include/sqlite3ext.h" 2>/dev/null ||
    install -D -m644 "$b/sqlite3ext.h" "$libs_prefix/include/sqlite3ext.h" 2>/dev/null || true
  local version
  version=$(cat "$1/VERSION")
  write_pc sqlite3 "SQLite" "$version" "-lsqlite3"
}

write_pc() {
  mkdir -p "$libs_prefix/lib/pkgconfig"
  cat >"$libs_prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$libs_prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $2
Description: $2 for Windows
Version: $3
Libs: -L\${libdir} $4
Cflags: -I\${includedir}${5:-}
EOF
}

# Qt: only the modules the program uses, as DLLs. Debian's own Qt 6.4.2 (same version) supplies
# the host tools (moc, rcc, uic). The bundled third-party code Debian keeps (zlib, libpng,
# libjpeg, pcre2, freetype, harfbuzz, double-conversion) is used; SQLite is the cached one.
# Pen tablets are left out: Debian's source drops the Wintab header the Windows plugin needs.
build_qt() {
  local b=$cache/build/qt
  idle cmake -S "$1" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$qt_prefix" -DCMAKE_PREFIX_PATH="$libs_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_GENERATE_SBOM=OFF -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_openssl=OFF \
    -DFEATURE_sql=ON -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=ON -DFEATURE_sql_odbc=ON \
    -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF \
    -DFEATURE_sql_db2=OFF -DFEATURE_sql_mimer=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_printsupport=ON -DFEATURE_testlib=ON -DFEATURE_network=ON -DFEATURE_widgets=ON \
    -DFEATURE_gui=ON -DFEATURE_freetype=ON -DFEATURE_fontconfig=OFF -DFEATURE_icu=OFF -DFEATURE_tabletevent=OFF \
    >"$b.configure.log" 2>&1 || { tail -40 "$b.configure.log"; return 1; }
  idle cmake --build "$b" -j"$jobs" >"$b.build.log" 2>&1 || { tail -40 "$b.build.log"; return 1; }
  idle cmake --install "$b" >"$b.install.log" 2>&1
}

# C sources compiled into one DLL in the prefix: `c_dll <dll> <import library> <sources…>`, with
# CFLAGS and LIBS from the caller's environment. The objects are written beside the build log.
c_dll() {
  local dll=$1 implib=$2 objects=() f
  shift 2
  mkdir -p "$libs_prefix/bin" "$libs_prefix/lib"
  for f in "$@"; do
    objects+=("$build_dir/$(basename "${f%.c}").o")
    # shellcheck disable=SC2086
    idle $triplet-gcc-posix -O2 ${CFLAGS:-} -c "$f" -o "${objects[-1]}"
  done
  # shellcheck disable=SC2086
  idle $triplet-gcc-posix -shared "${objects[@]}" -o "$libs_prefix/bin/$dll" \
    -Wl,--out-implib,"$libs_prefix/lib/$implib" -L"$libs_prefix/lib" ${LIBS:-}
}

# zlib as zlib1.dll, the name Windows programs expect (Debian's source has neither zlib's Windows
# makefile nor its resource script, which zlib's CMake build needs), and minizip from its contrib
# as libminizip-1.dll: the program reads workbooks with it, libxlsxwriter writes them with it.
build_zlib() {
  local build_dir=$cache/build/zlib src=$1 version f
  version=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$src/zlib.h")
  # zconf.h as the source ships it (zlib.h includes it from its own folder or the include path).
  install -D -m644 "$src/zconf.h.in" "$libs_prefix/include/zconf.h"
  CFLAGS="-I$libs_prefix/include" c_dll zlib1.dll libz.dll.a "$src"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  install -D -m644 -t "$libs_prefix/include" "$src/zlib.h"
  write_pc zlib zlib "$version" "-lz"
  CFLAGS="-I$libs_prefix/include" LIBS=-lz c_dll libminizip-1.dll libminizip.dll.a "$src"/contrib/minizip/{ioapi,unzip,zip,iowin32}.c
  for f in ioapi unzip zip iowin32 crypt; do
    install -D -m644 "$src/contrib/minizip/$f.h" "$libs_prefix/include/minizip/$f.h"
  done
  write_pc minizip minizip "$version" "-lminizip -lz" " -I\${includedir}/minizip"
}

# Debian's libsodium source has no generated configure script: autoreconf makes it.
build_sodium() {
  local b=$cache/build/sodium
  [ -x "$1/configure" ] || (cd "$1" && idle autoreconf -fi >"$b.autoreconf.log" 2>&1)
  (cd "$b" && idle "$1/configure" --host=$triplet --prefix="$libs_prefix" --disable-static --enable-shared \
    --disable-dependency-tracking >"$b.log" 2>&1 && idle make -s -j"$jobs" install >>"$b.log" 2>&1) ||
    { tail -20 "$b.log"; return 1; }
}

# zint's library only (no PNG, no Qt front end): the program paints the vector output itself.
build_zint() {
  local b=$cache/build/zint
  cmake_cross -S "$1" -B "$b" -DZINT_USE_PNG=OFF -DZINT_USE_QT=OFF >"$b.log" 2>&1 &&
    idle cmake --build "$b" -j"$jobs" --target zint >>"$b.log" 2>&1 || { tail -20 "$b.log"; return 1; }
  install -D -m755 "$b/backend/libzint.dll" "$libs_prefix/bin/libzint.dll"
  install -D -m644 "$b/backend/libzint.dll.a" "$libs_prefix/lib/libzint.dll.a"
  install -D -m644 "$1/backend/zint.h" "$libs_prefix/include/zint.h"
}

build_xlsxwriter() {
  local b=$cache/build/xlsxwriter
  cmake_cross -S "$1" -B "$b" -DBUILD_SHARED_LIBS=ON -DUSE_SYSTEM_MINIZIP=ON -DBUILD_TESTS=OFF \
    -DBUILD_EXAMPLES=OFF -DCMAKE_PREFIX_PATH="$libs_prefix" >"$b.log" 2>&1 &&
    ninja_install "$b" >>"$b.log" 2>&1 || { tail -20 "$b.log"; return 1; }
  [ -f "$libs_prefix/lib/pkgconfig/xlsxwriter.pc" ] ||
    write_pc xlsxwriter libxlsxwriter "$(cat "$1/debian/changelog" | head -1 | sed 's/.*(\(.*\)-.*/\1/')" \
      "-lxlsxwriter"
}

# GoogleTest and GoogleMock, static as the test programs link them on Linux.
build_googletest() {
  local b=$cache/build/googletest
  cmake_cross -S "$1" -B "$b" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF \
    >"$b.log" 2>&1 && ninja_install "$b" >>"$b.log" 2>&1 || { tail -20 "$b.log"; return 1; }
}
