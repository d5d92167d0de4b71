#!/usr/bin/env bash
# The app as a desktop installs it, checked the way a user runs it:
#   0. `make install` and `make package` build the app, its icons and its documents and no test
#      program (what a build from nothing would make for them).
#   1. `make install DESTDIR=<folder>` puts exactly the binary, the menu entry (which
#      desktop-file-validate accepts), the hicolor icons, the documents (copyright file and
#      changelog) and the factory preset library (the build's copy, file for file) under
#      <folder><prefix>, also for a prefix with a space in it; `make uninstall` with the same
#      settings takes exactly those away again and leaves other files beside them alone.
#   2. `make package` gives a Debian package of the same files under /usr, depending on the
#      libraries the app needs at run time (each named once), recommending the JACK library and
#      faces for the letters the embedded fonts lack (CJK among them), with a maintainer's address, a
#      copyright file in Debian's machine-readable form that carries the licences of JUCE and of
#      both embedded fonts, and a changelog; lintian, where it is installed, finds no error.
#   3. As root (or with password-less sudo): `dpkg -i` installs that package and `dpkg -r`
#      removes it without a trace. This step is skipped, and the test reported as skipped
#      (exit 77) after everything else passed, where it cannot run, or where a package of that
#      name is already installed: a user's own installation is never touched.
#
#     check-install.sh <source folder> <build folder>
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 <source folder> <build folder>" >&2
    exit 2
fi
source_dir=$(cd "$1" && pwd)
build_dir=$(cd "$2" && pwd)
for tool in desktop-file-validate dpkg-deb readelf; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (make deps installs it)"; exit 1; }
done

work=$(mktemp -d)
package_installed_here=
cleanup() {
    if [ -n "$package_installed_here" ]; then
        echo "removing the package this check installed"
        as_root dpkg -r orlune >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# make, run as a user would run it, not as a child of the make that runs the tests.
run_make() {
    env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make --no-print-directory -C "$source_dir" BUILD_DIR="$build_dir" "$@"
}

sizes="16 22 24 32 48 64 128 256 512"
# The build's copy of the factory preset library, beside the built app.
factory_copies=("$build_dir"/Orlune_artefacts/*/share/orlune/FactoryPresets)
[ ${#factory_copies[@]} -eq 1 ] && [ -d "${factory_copies[0]}" ] || fail "no single factory library in $build_dir: ${factory_copies[*]}"
factory_library=${factory_copies[0]}
factory_presets=$(find "$factory_library" -name '*.orlpreset' | wc -l)
[ "$factory_presets" -ge 51 ] || fail "the build's factory library holds $factory_presets presets"
# The files an installation holds, relative to its prefix.
expected_files() {
    echo "bin/orlune"
    echo "share/applications/orlune.desktop"
    echo "share/doc/orlune/changelog.gz"
    echo "share/doc/orlune/copyright"
    for size in $sizes; do
        echo "share/icons/hicolor/${size}x${size}/apps/orlune.png"
    done
    (cd "$factory_library" && find . -type f | sed 's|^\./|share/orlune/FactoryPresets/|')
}

# Every file and link under $1, relative to it, sorted.
files_under() {
    (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
}

# A PNG's width and height, and whether it holds RGBA pixels, from its header.
png_header() {
    local bytes
    bytes=$(od -A n -t x1 -N 26 "$1" | tr -d ' \n')
    [ "${bytes:0:16}" = "89504e470d0a1a0a" ] || { echo "not a PNG"; return; }
    echo "$((16#${bytes:32:8}))x$((16#${bytes:40:8})) colour type $((16#${bytes:50:2}))"
}

# The installation under $1 (the prefix's folder on disk), whose binary is at $2 once installed.
check_installation() {
    local root=$1 exec_path=$2
    [ "$(files_under "$root")" = "$(expected_files | LC_ALL=C sort)" ] \
        || fail "the files under $root are not exactly the app's: $(files_under "$root" | tr '\n' ' ')"

    local binary="$root/bin/orlune"
    [ -x "$binary" ] || fail "$binary is not executable"
    # Read whole before grep looks (grep -q leaving early must not turn into a pipe failure).
    local header sections needed
    header=$(readelf -h "$binary") && sections=$(readelf -S "$binary") && needed=$(readelf -d "$binary" | grep NEEDED) \
        || fail "readelf cannot read $binary"
    grep -q 'EXEC\|DYN' <<<"$header" || fail "$binary is not a program"
    ! grep -q '\.symtab' <<<"$sections" || fail "$binary is not stripped"
    ! grep -qi 'jack' <<<"$needed" || fail "$binary links the JACK library, so it could not start without it"

    local entry="$root/share/applications/orlune.desktop"
    desktop-file-validate "$entry" || fail "desktop-file-validate refused $entry"
    local key
    for key in "Type=Application" "Name=ORLUNE" "Icon=orlune" "Categories=AudioVideo;Audio;Midi;Music;" \
               "Exec=$exec_path"; do
        grep -qxF "$key" "$entry" || fail "$entry lacks the line [$key]: $(cat "$entry")"
    done

    local size
    for size in $sizes; do
        local icon="$root/share/icons/hicolor/${size}x${size}/apps/orlune.png"
        [ "$(png_header "$icon")" = "${size}x${size} colour type 6" ] \
            || fail "$icon is [$(png_header "$icon")], expected a ${size} x ${size} RGBA PNG"
        cmp -s "$icon" "$build_dir/icons/hicolor/${size}x${size}/apps/orlune.png" \
            || fail "$icon is not the icon the build rendered"
    done

    diff -r "$factory_library" "$root/share/orlune/FactoryPresets" >/dev/null \
        || fail "$root/share/orlune/FactoryPresets is not the build's factory library"
}

# The documents: the copyright file names ORLUNE's own terms as unpublished and carries JUCE's
# licences as Debian's juce-modules-source states them and each font's licence file whole; the
# changelog's newest entry is the package's version ($2, empty to skip that part).
check_documents() {
    local docs=$1 version=$2 copyright="$1/copyright"
    head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
        || fail "$copyright is not in Debian's machine-readable form"
    grep -q 'are not yet$' "$copyright" && grep -q '^ published in its repository\.$' "$copyright" \
        || fail "$copyright does not say that ORLUNE's own terms are not yet published"
    local licence
    for licence in GPL-3 ISC OFL-1.1 Apache-2.0; do
        grep -q "^License: $licence\$" "$copyright" || fail "$copyright has no $licence paragraph"
    done
    grep -q '^Files: usr/share/juce/modules/\*$' "$copyright" || fail "$copyright does not name JUCE's modules"
    local font line
    for font in LICENSE_FONT LICENSE_FONT_ORBITRON; do
        grep -qxF "Copyright: $(head -n 1 "$source_dir/resources/fonts/$font")" "$copyright" \
            || fail "$copyright lacks the copyright notice of resources/fonts/$font"
        while IFS= read -r line; do
            line=$(sed 's/[[:space:]]*$//' <<<"$line")
            [ -z "$line" ] || grep -qxF " $line" "$copyright" || fail "$copyright lacks the line [$line] of resources/fonts/$font"
        done < <(tail -n +2 "$source_dir/resources/fonts/$font")
    done
    gzip -t "$docs/changelog.gz" || fail "$docs/changelog.gz is not a gzip file"
    local top
    top=$(zcat "$docs/changelog.gz" | head -n 1)
    [ -z "$version" ] || [[ "$top" == "orlune ($version) "* ]] || fail "the changelog starts with [$top], not version $version"
    zcat "$docs/changelog.gz" | grep -qE '^ -- [^<]+ <[^@ ]+@[^> ]+>  [A-Z][a-z]{2}, ' \
        || fail "the changelog has no signed entry: $(zcat "$docs/changelog.gz")"
}

# 0. What the two build before they install.
for goal in install package; do
    commands=$(run_make -n "$goal" DESTDIR="$work/unused" PACKAGE_DIR="$work/unused")
    grep -q -- "--target OrluneInstall" <<<"$commands" || fail "make $goal does not build OrluneInstall alone: $commands"
done
for target in OrluneInstall preinstall; do
    # As if nothing were built yet (-B), without running anything (-n).
    made=$(make --no-print-directory -C "$build_dir" -n -B "$target" 2>&1) || fail "make -n $target failed: $made"
    ! grep -qE 'orlune_(ui_|app_)?tests|tests/CMakeFiles' <<<"$made" \
        || fail "building $target also builds tests: $(grep -oE 'orlune_(ui_|app_)?tests' <<<"$made" | sort -u | tr '\n' ' ')"
done
grep -q 'Orlune_Standalone' <<<"$(make --no-print-directory -C "$build_dir" -n -B OrluneInstall 2>&1)" \
    || fail "OrluneInstall does not build the app"
echo "ok: make install and make package build the app, its icons and its documents, and no test"

# 1. make install / make uninstall into a staging folder.
stage="$work/stage"
run_make install DESTDIR="$stage" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "make install failed"; }
[ "$(cd "$stage" && find . -mindepth 1 -maxdepth 1)" = "./usr" ] || fail "make install wrote outside $stage/usr/local"
check_installation "$stage/usr/local" /usr/local/bin/orlune
check_documents "$stage/usr/local/share/doc/orlune" ""
echo "ok: make install DESTDIR=... installs exactly the binary, the menu entry, $(echo $sizes | wc -w) icons, two documents and $factory_presets factory presets"

# Files of other programs beside the app's stay where they are.
mkdir -p "$stage/usr/local/share/icons/hicolor/48x48/apps"
echo other >"$stage/usr/local/share/icons/hicolor/48x48/apps/other.png"
echo other >"$stage/usr/local/share/applications/other.desktop"
run_make uninstall DESTDIR="$stage" >"$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log"; fail "make uninstall failed"; }
left=$(files_under "$stage/usr/local" | tr '\n' ' ')
[ "$left" = "share/applications/other.desktop share/icons/hicolor/48x48/apps/other.png " ] \
    || fail "make uninstall left [$left], expected only the two files of another program"
rm "$stage/usr/local/share/icons/hicolor/48x48/apps/other.png" "$stage/usr/local/share/applications/other.desktop"
run_make uninstall DESTDIR="$stage" >"$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log"; fail "make uninstall without an installation failed"; }
folders=$(cd "$stage" && find . -mindepth 1 -type d | LC_ALL=C sort | tr '\n' ' ')
[ "$folders" = "./usr ./usr/local ./usr/local/bin ./usr/local/share " ] \
    || fail "make uninstall left the folders [$folders] (only the prefix's bin and share stay)"
echo "ok: make uninstall removes the app's files and folders and nothing else"

spaced="$work/spaced"
run_make install DESTDIR="$spaced" PREFIX="/opt/my apps" >"$work/install-spaced.log" 2>&1 \
    || { cat "$work/install-spaced.log"; fail "make install with a space in the prefix failed"; }
check_installation "$spaced/opt/my apps" '"/opt/my apps/bin/orlune"'
run_make uninstall DESTDIR="$spaced" PREFIX="/opt/my apps" >"$work/uninstall.log" 2>&1 || fail "make uninstall failed"
[ -z "$(files_under "$spaced")" ] || fail "make uninstall left files under a prefix with a space"
echo "ok: a prefix with a space is quoted in the menu entry"

# 2. make package.
packages="$work/packages"
run_make package PACKAGE_DIR="$packages" >"$work/package.log" 2>&1 || { cat "$work/package.log"; fail "make package failed"; }
debs=("$packages"/orlune_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "make package wrote no single orlune_*.deb: $(ls "$packages")"
deb=${debs[0]}
[ "$(dpkg-deb -f "$deb" Package)" = orlune ] || fail "the package is not named orlune"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "the package is not for this architecture"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libasound2 libcurl3-gnutls libfreetype6 libgl1 libx11-6 libxext6; do
    grep -q "\\b$library\\b" <<<"$depends" || fail "the package does not depend on $library: $depends"
done
twice=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/[[:space:]]//g' | LC_ALL=C sort | uniq -d | tr '\n' ' ')
[ -z "$twice" ] || fail "the package's Depends names [$twice] more than once: $depends"
! grep -qi jack <<<"$depends" || fail "the package requires JACK: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q 'libjack' <<<"$recommends" || fail "the package does not recommend the JACK client library"
grep -q '\bfonts-wqy-microhei\b' <<<"$recommends" || fail "the package does not recommend a face with CJK letters: $recommends"
! grep -q 'fonts-' <<<"$depends" || fail "the package requires a font package rather than recommending it: $depends"
! grep -q 'xdg-utils' <<<"$depends, $recommends" || fail "the package asks for more than a suggestion of xdg-utils"
[ "$(dpkg-deb -f "$deb" Suggests)" = "xdg-utils" ] || fail "the package does not suggest xdg-utils: $(dpkg-deb -f "$deb" Suggests)"
dpkg-deb -f "$deb" Maintainer | grep -qE '^[^<]*[^< ] <[^<>@ ]+@[^<>@ ]+>$' \
    || fail "the package's Maintainer has no address: $(dpkg-deb -f "$deb" Maintainer)"
contents="$work/contents"
dpkg-deb -x "$deb" "$contents"
[ "$(cd "$contents" && find . -mindepth 1 -maxdepth 1)" = "./usr" ] || fail "the package installs outside /usr"
check_installation "$contents/usr" /usr/bin/orlune
check_documents "$contents/usr/share/doc/orlune" "$(dpkg-deb -f "$deb" Version)"
echo "ok: make package gives $(basename "$deb"), the same files under /usr; Depends: $depends"

# Debian's own checker, where it is installed (make deps does not install it).
if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian reports errors for the package"; }
    echo "ok: lintian reports no error (warnings: $(grep '^W: ' "$work/lintian.log" | cut -d' ' -f3 | sort -u | tr '\n' ' '))"
else
    echo "note: lintian is not installed, so the package was not checked with it"
fi

# 3. dpkg -i and dpkg -r.
as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo -n "$@"; fi
}
if [ "$(id -u)" != 0 ] && ! sudo -n true 2>/dev/null; then
    echo "SKIPPED: dpkg -i / dpkg -r need root or password-less sudo; everything before passed"
    exit 77
fi
# One check at a time on this machine: another one's dpkg -r would pull the package from under us.
exec 9>"${TMPDIR:-/tmp}/orlune-package-check.lock"
flock -w 900 9 || fail "another package check held the lock for 15 minutes"
state=$(dpkg-query -W -f='${db:Status-Abbrev}' orlune 2>/dev/null || true)
if [ -n "$state" ] && [ "$state" != "un " ]; then
    echo "SKIPPED: dpkg -i / dpkg -r: a package named orlune is already installed here ($state), and is left alone; everything before passed"
    exit 77
fi

# dpkg refuses to start while apt or another dpkg holds its lock: wait for it.
dpkg_waiting_for_lock() {
    local attempt
    for attempt in $(seq 1 60); do
        if as_root "$@" >"$work/dpkg.log" 2>&1; then
            return 0
        fi
        grep -qi 'lock' "$work/dpkg.log" || { cat "$work/dpkg.log"; return 1; }
        sleep 5
    done
    cat "$work/dpkg.log"
    return 1
}

# The menu and icon caches dpkg's triggers rebuild: which of them name the app before.
naming_the_app() {
    grep -l orlune /usr/share/applications/*.cache /usr/share/icons/*/icon-theme.cache 2>/dev/null | LC_ALL=C sort || true
}
named_before=$(naming_the_app)

package_installed_here=1
dpkg_waiting_for_lock dpkg -i "$deb" || fail "dpkg -i $deb failed"
[ "$(dpkg-query -W -f='${Status}' orlune)" = "install ok installed" ] || fail "dpkg does not list orlune as installed"
listed=$(dpkg -L orlune | while read -r path; do [ -d "$path" ] || echo "${path#/usr/}"; done | LC_ALL=C sort)
[ "$listed" = "$(expected_files | LC_ALL=C sort)" ] || fail "the installed package holds [$(echo $listed)]"
while read -r relative; do
    [ -e "/usr/$relative" ] || fail "/usr/$relative is missing after dpkg -i"
done < <(expected_files)
cmp -s /usr/share/icons/hicolor/64x64/apps/orlune.png "$build_dir/icons/hicolor/64x64/apps/orlune.png" \
    || fail "the installed icon is not the one the build rendered"
diff -r "$factory_library" /usr/share/orlune/FactoryPresets >/dev/null || fail "the installed factory library is not the build's"
desktop-file-validate /usr/share/applications/orlune.desktop || fail "the installed menu entry is refused"

dpkg_waiting_for_lock dpkg -r orlune || fail "dpkg -r orlune failed"
package_installed_here=
state=$(dpkg-query -W -f='${db:Status-Abbrev}' orlune 2>/dev/null || true)
[ -z "$state" ] || [ "$state" = "un " ] || fail "dpkg still knows orlune after dpkg -r: [$state]"
while read -r relative; do
    [ ! -e "/usr/$relative" ] || fail "/usr/$relative is left after dpkg -r"
done < <(expected_files)
[ "$(naming_the_app)" = "$named_before" ] || fail "after dpkg -r these still name the app: $(naming_the_app)"
echo "ok: dpkg -i installs the package and dpkg -r removes every file of it"
