# Building the Windows program against the dependency cache, and laying out what ships.
# shellcheck shell=bash

program_build=${KYBZEMO_WINDOWS_BUILD:-$repo_root/build-windows}
dist=$repo_root/dist
version=$(sed -n 's/^project(kybzemo VERSION \([0-9.]*\).*/\1/p' "$repo_root/CMakeLists.txt")

configure_program() {
  idle cmake -S "$repo_root" -B "$program_build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$qt_prefix;$libs_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQLTS_BUILD_TESTS=ON -DQLTS_BUILD_BENCH=ON >"$program_build.configure.log" 2>&1 ||
    { tail -30 "$program_build.configure.log"; return 1; }
}

# The program, the benchmarks and every test program.
build_program() {
  configure_program
  local targets
  targets=$(cd "$program_build" && ninja -t targets all | sed -n 's/^\(test_[a-z]*\|kybzemo\|kyb-bench\): phony$/\1/p' | sort -u)
  # shellcheck disable=SC2086
  idle cmake --build "$program_build" -j"$jobs" --target $targets
}

# Where the DLLs a Windows program needs are found on this machine.
dll_folders() {
  echo "$qt_prefix/bin" "$libs_prefix/bin" /usr/lib/gcc/$triplet/*-posix /usr/$triplet/lib
}

# The DLLs `file` loads, found in our folders (Windows' own are not ours to ship).
dll_imports() {
  $triplet-objdump -p "$1" | sed -n 's/^\s*DLL Name: \(.*\)$/\1/p'
}

# Copies `file`'s DLLs, and theirs, into `folder`.
copy_dlls() {
  local folder=$1 pending=("${@:2}") seen=" " dll dir
  while ((${#pending[@]})); do
    local next=("${pending[@]}")
    pending=()
    for file in "${next[@]}"; do
      for dll in $(dll_imports "$file"); do
        [[ $seen == *" ${dll,,} "* ]] && continue
        seen+="${dll,,} "
        for dir in $(dll_folders); do
          if [ -f "$dir/$dll" ]; then
            cp -f "$dir/$dll" "$folder/"
            pending+=("$dir/$dll")
            break
          fi
        done
      done
    done
  done
}

# The Qt plugins the program loads: the windows and offscreen platforms, the database drivers,
# printing, the widget style, the picture formats of the icons, and the TLS back end.
qt_plugins=(platforms/qwindows.dll platforms/qoffscreen.dll sqldrivers/qsqlite.dll sqldrivers/qsqlodbc.dll
  sqldrivers/qsqlpsql.dll styles/qwindowsvistastyle.dll imageformats/qico.dll imageformats/qjpeg.dll
  imageformats/qgif.dll tls/qschannelbackend.dll tls/qcertonlybackend.dll)

# The installed layout, flat as Windows programs ship: the program, its DLLs, the plugins in
# their folders, the menu file and the guide.
stage_program() {
  local stage=$1 plugin present=()
  rm -rf "$stage"
  mkdir -p "$stage"
  cp "$program_build/kybzemo.exe" "$stage/"
  cp "$repo_root/resources/kybZEMO.zxm" "$stage/"
  cp -r "$repo_root/resources/help" "$stage/help"
  for plugin in "${qt_plugins[@]}"; do
    if [ -f "$qt_prefix/plugins/$plugin" ]; then
      mkdir -p "$stage/$(dirname "$plugin")"
      cp "$qt_prefix/plugins/$plugin" "$stage/$plugin"
      present+=("$stage/$plugin")
    fi
  done
  copy_dlls "$stage" "$stage/kybzemo.exe" "${present[@]}"
  $triplet-strip --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll
}

package_program() {
  local stage=$dist/kybzemo-$version
  stage_program "$stage"
  cp "$program_build/windows/kybzemo.ico" "$dist/kybzemo.ico"
  # The setup program (NSIS); its texts are Vietnamese, the script UTF-8.
  makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DICON="$dist/kybzemo.ico" \
    -DOUTFILE="$dist/kybzemo-$version-setup.exe" "$windows_tools/kybzemo.nsi"
  # The portable zip: the same files in one folder, unpacked anywhere the clerk may write.
  rm -f "$dist/kybzemo-$version-portable.zip"
  (cd "$dist" && zip -qr9 "kybzemo-$version-portable.zip" "kybzemo-$version")
  log "made $dist/kybzemo-$version-setup.exe and $dist/kybzemo-$version-portable.zip"
}
