#!/usr/bin/env python3
"""Writes the bundle fuzz target's seed corpus: small bundles as the packer makes them
(one of each kind of asset), and the shapes a damaged or hostile bundle takes."""
import io
import json
import os
import struct
import zipfile
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def png(w, h):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + b"\xff\x80\x00\xff" * w for _ in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def wav(samples, rate=8000, fmt=1):
    data = b"\x00\x01" * samples
    fmt_chunk = struct.pack("<HHIIHH", fmt, 1, rate, rate * 2, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt_chunk + b"data" + struct.pack(
        "<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def bundle(manifest, files, method=zipfile.ZIP_STORED):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", method) as z:
        z.writestr("manifest.json", manifest if isinstance(manifest, str) else json.dumps(manifest))
        for name, data in files.items():
            z.writestr(name, data)
    return out.getvalue()


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


os.makedirs(HERE, exist_ok=True)
template = {"name": "Root", "rect": {"size": [100, 100]},
            "components": [{"type": "Image", "sprite": "Block_1"}],
            "children": [{"name": "Child", "active": False}]}
every_kind = {"assets": [
    {"name": "Block_1", "kind": "sprite", "file": "b1.png", "pivot": [0.5, 0.5],
     "border": [1, 2, 3, 4]},
    {"name": "Strip", "kind": "texture", "file": "strip.png", "repeat": True},
    {"name": "MaterialGray", "kind": "material", "file": "gray.json"},
    {"name": "Scroll", "kind": "material", "file": "scroll.json"},
    {"name": "audio_bubble", "kind": "clip", "file": "a.wav"},
    {"name": "Item", "kind": "template", "file": "item.json"},
    {"name": "Local", "kind": "text", "file": "t.txt"}]}
files = {"b1.png": png(2, 2), "strip.png": png(4, 1),
         "gray.json": json.dumps({"shader": "Gray", "color": [0.5, 0.5, 0.5, 1]}),
         "scroll.json": json.dumps({"shader": "ScrollTexture", "texture": "Strip",
                                    "offset": [0, 0.5], "tiling": [2, 1],
                                    "floats": {"_SilderX": 1500, "_SilderY": "x"}}),
         "a.wav": wav(40), "item.json": json.dumps(template), "t.txt": "1\tHello\n"}
write("every_kind.zip", bundle(every_kind, files))
write("every_kind_deflated.zip", bundle(every_kind, files, zipfile.ZIP_DEFLATED))
write("empty_manifest.zip", bundle({"assets": []}, {}))
write("manifest_not_json.zip", bundle("{\"assets\": [", {}))
write("missing_files.zip", bundle({"assets": [{"name": "x", "kind": "sprite", "file": "no.png"},
                                              {"name": "", "kind": "clip"}, 7,
                                              {"name": "y", "kind": "shape", "file": "t.txt"}]},
                                  {"t.txt": "text"}))
write("bad_headers.zip", bundle({"assets": [
    {"name": "huge", "kind": "sprite", "file": "huge.png"},
    {"name": "adpcm", "kind": "clip", "file": "adpcm.wav"},
    {"name": "mat", "kind": "material", "file": "m.json"}]},
    {"huge.png": png(1, 1)[:16] + struct.pack(">II", 40000, 3) + png(1, 1)[24:],
     "adpcm.wav": wav(10, fmt=2), "m.json": json.dumps({"texture": "nowhere"})}))
write("not_a_zip.bin", b"PK\x03\x04 but nothing after")
