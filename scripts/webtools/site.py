#!/usr/bin/env python3
"""Puts the web build's static folder together: the page, the game, its data package, the
offline cache and gzip'd copies of what compresses.

    site.py --root REPO --bin build-web/bin --out build-web/site [--stamp TEXT]

--bin holds the linked sparksquad.js and sparksquad.wasm. The game's assets are staged without
the files that only the tools read, the fonts are cut down to the characters the game can show
(fontTools' subsetter), and emscripten's file packager packs them into sparksquad.data (and its
loader, data.js). The build's name is a hash of every file served; it names the service
worker's cache and is put into the addresses of the build's files. --stamp goes into that hash
(a test uses it to make a new build without relinking). Any host that serves files can serve the
folder; scripts/web's server adds gzip.
"""
import argparse
import gzip
import hashlib
import html
import json
import os
import re
import shutil
import subprocess
import sys
import uuid

PAGE_FILES = ["index.html", "page.css", "loader.js", "manifest.webmanifest", "sw.js"]
# Files of the build whose address carries the build's name (cached forever by a browser).
VERSIONED = ["page.css", "loader.js", "data.js", "sparksquad.js", "sparksquad.wasm",
             "sparksquad.data"]
FILE_PACKAGER = "/usr/share/emscripten/tools/file_packager.py"
# Only the tools read these; the game never opens them.
TOOL_ONLY = re.compile(r"(\.py|\.md)$")


def log(text):
    print("web site: " + text, file=sys.stderr)


def shown_characters(root):
    """Every character the game may draw: printable ASCII and Latin-1, common punctuation, the
    replacement mark, and whatever else its data and code contain."""
    chars = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | set(range(0x2010, 0x2060))
    chars |= {0x20AC, 0x2122, 0x2190, 0x2191, 0x2192, 0x2193, 0xFFFD}
    for top in ("assets", "game", "engine", "apps/sparksquad"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if not name.endswith((".json", ".cpp", ".h")):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                    chars |= {ord(c) for c in f.read() if ord(c) > 0x7F}
    return chars


def subset_font(source, target, chars):
    unicodes = ",".join("U+%04X" % c for c in sorted(chars))
    # fontTools comes from Debian's python3-fonttools: run it with Debian's python.
    subprocess.run(["/usr/bin/python3", "-m", "fontTools.subset", source, "--output-file=" + target,
                    "--unicodes=" + unicodes, "--layout-features=*", "--no-hinting",
                    "--desubroutinize"], check=True)


def stage_assets(root, stage):
    """The assets as the game reads them, in stage/assets, with the fonts cut down. Returns the
    file packager's --preload pairs."""
    shutil.rmtree(stage, ignore_errors=True)
    src = os.path.join(root, "assets")
    dst = os.path.join(stage, "assets")
    chars = shown_characters(root)
    for folder, dirs, names in os.walk(src):
        dirs.sort()  # the same package, byte for byte, from the same files on any machine
        rel = os.path.relpath(folder, src)
        for name in sorted(names):
            if TOOL_ONLY.search(name):
                continue
            out = os.path.normpath(os.path.join(dst, rel, name))
            os.makedirs(os.path.dirname(out), exist_ok=True)
            if name.endswith(".ttf"):
                subset_font(os.path.join(folder, name), out, chars)
            else:
                shutil.copy2(os.path.join(folder, name), out)
    return [dst + "@/assets"]


def privacy_page(root, out, template_dir):
    """The privacy notice the game shows (assets/data/privacy.txt, paragraphs between blank
    lines) as a page of its own."""
    with open(os.path.join(root, "assets", "data", "privacy.txt"), encoding="utf-8") as f:
        paragraphs = [b.strip() for b in f.read().split("\n\n") if b.strip()]
    title = "Privacy notice"
    with open(os.path.join(template_dir, "privacy.html"), encoding="utf-8") as f:
        page = f.read()
    body = "\n".join("<p>%s</p>" % html.escape(" ".join(str(p).split())) for p in paragraphs)
    page = page.replace("@TITLE@", html.escape(title)).replace("@BODY@", body)
    with open(os.path.join(out, "privacy.html"), "w", encoding="utf-8") as f:
        f.write(page)


def fixed_package_uuid(loader, package):
    """The packager names each package with a random UUID, which would make every build of the
    same files a new build (a new offline cache, everything downloaded again). The UUID is made
    from the package's contents instead."""
    with open(package, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    fixed = str(uuid.UUID(digest[:32]))
    with open(loader, encoding="utf-8") as f:
        text = f.read()
    text, count = re.subn(r'"package_uuid": "[0-9a-f-]+"', '"package_uuid": "%s"' % fixed, text)
    if count != 1:
        sys.exit("web site: the packager's loader has %d package UUIDs, expected one" % count)
    with open(loader, "w", encoding="utf-8") as f:
        f.write(text)


def file_hash(paths):
    h = hashlib.sha256()
    for p in paths:
        h.update(os.path.basename(p).encode() + b"\0")
        with open(p, "rb") as f:
            h.update(f.read())
    return h


def substitute(path, values):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for key, value in values.items():
        text = text.replace("@%s@" % key, value)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def compress(site):
    """file.gz beside every file that gzip makes smaller by a tenth or more."""
    sizes = {}
    for folder, _, names in os.walk(site):
        for name in names:
            if name.endswith(".gz"):
                continue
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                data = f.read()
            packed = gzip.compress(data, compresslevel=9, mtime=0)
            rel = os.path.relpath(path, site)
            if len(packed) <= len(data) * 0.9:
                with open(path + ".gz", "wb") as f:
                    f.write(packed)
                sizes[rel] = (len(data), len(packed))
            else:
                sizes[rel] = (len(data), len(data))
    return sizes


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--stamp", default="")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    page_dir = os.path.join(root, "apps", "sparksquad", "web")
    out = os.path.abspath(args.out)
    work = out + ".new"
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    preload = stage_assets(root, out + ".stage")
    packager = ["/usr/bin/python3", FILE_PACKAGER, os.path.join(work, "sparksquad.data"),
                "--js-output=" + os.path.join(work, "data.js"), "--no-node", "--preload"] + preload
    packed = subprocess.run(packager, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    # The game is linked with the file system, which the packager cannot see: its reminder is
    # noise here. Anything else it says is passed on.
    for line in packed.stderr.splitlines():
        if "FORCE_FILESYSTEM" not in line:
            print(line, file=sys.stderr)
    if packed.returncode != 0:
        sys.exit("web site: the file packager failed")
    fixed_package_uuid(os.path.join(work, "data.js"), os.path.join(work, "sparksquad.data"))
    shutil.rmtree(out + ".stage")
    for name in ("sparksquad.js", "sparksquad.wasm"):
        shutil.copy2(os.path.join(args.bin, name), os.path.join(work, name))
    for name in PAGE_FILES:
        shutil.copy2(os.path.join(page_dir, name), os.path.join(work, name))
    shutil.copytree(os.path.join(page_dir, "icons"), os.path.join(work, "icons"))
    privacy_page(root, work, page_dir)

    served = sorted(os.path.join(folder, n) for folder, _, names in os.walk(work) for n in names)
    h = file_hash(served)
    h.update(args.stamp.encode())
    build = h.hexdigest()[:12]
    cached = ["./"] + ["%s?v=%s" % (n, build) for n in VERSIONED] + ["manifest.webmanifest"]
    cached += sorted("icons/" + n for n in os.listdir(os.path.join(work, "icons")))
    cached.append("privacy.html")
    values = {"BUILD": build, "FILES": json.dumps(cached, indent=2)}
    # The loading bar's weights: the code's size, and what the code and the data weigh gzip'd.
    for name, key in (("sparksquad.wasm", "WASM"), ("sparksquad.data", "DATA")):
        with open(os.path.join(work, name), "rb") as f:
            data = f.read()
        values[key + "_BYTES"] = str(len(data))
        values[key + "_GZIP"] = str(len(gzip.compress(data, compresslevel=6)))
    for name in ("index.html", "loader.js", "sw.js"):
        substitute(os.path.join(work, name), values)

    sizes = compress(work)
    with open(os.path.join(work, "build.json"), "w", encoding="utf-8") as f:
        json.dump({"build": build, "stamp": args.stamp,
                   "files": {k: {"bytes": v[0], "gzipBytes": v[1]} for k, v in sorted(sizes.items())}},
                  f, indent=1)
    # In place at once, so a server serving the folder never sees half of a build.
    old = out + ".old"
    shutil.rmtree(old, ignore_errors=True)
    if os.path.exists(out):
        os.rename(out, old)
    os.rename(work, out)
    shutil.rmtree(old, ignore_errors=True)
    total = sum(v[1] for v in sizes.values())
    log("build %s in %s: %d files, %.2f MB gzip'd" % (build, out, len(sizes), total / 1e6))
    print(build)


if __name__ == "__main__":
    main()
