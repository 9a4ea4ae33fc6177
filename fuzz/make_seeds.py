#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs, taken from the shipped data, into OUT/<target>/."""
import json
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "data"


def write(out, target, name, data):
    folder = out / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode())


def encrypt(hex_key, cipher, text):
    """The file's Base64 of AES-ECB with PKCS#7, as the game writes it."""
    return subprocess.run(["openssl", "enc", "-e", cipher, "-K", hex_key, "-base64", "-A"],
                          input=text.encode(), capture_output=True, check=True).stdout


def main(out):
    settings = json.loads((DATA / "settings/build.json").read_text())
    write(out, "build_settings", "build.json", (DATA / "settings/build.json").read_bytes())
    for package in sorted((DATA / "ui").glob("*.json")):
        write(out, "ui_package", package.name, package.read_bytes())

    manifests = sorted(DATA.glob("bundles/*/*.json"))
    for manifest in manifests:
        text = manifest.read_text()
        if manifest.stem == manifest.parent.name:
            write(out, "bundle_manifest", manifest.name, text)
        entries = json.loads(text).get("assets", []) if manifest.stem == manifest.parent.name else []
        for entry in entries:
            kind, key = entry.get("type"), entry.get("key", "entry")
            body = entry.get("object", entry.get("value"))
            if body is None and "file" in entry and entry["file"].endswith(".json"):
                body = json.loads((manifest.parent / entry["file"]).read_text())
            if kind == "prefab" and body is not None:
                write(out, "prefab", f"{manifest.parent.name}-{key}.json", json.dumps(body))
            elif kind == "table":
                tsv = (manifest.parent / entry["file"]).read_text()
                write(out, "config_table", entry["file"], entry["row"] + "\n" + tsv)
            elif kind and kind.startswith(("Game", "LevelConfig")) and body is not None:
                write(out, "battle_config", f"{key}.json", json.dumps(body))

    save = {"100": 0, "802": 1250, "803": True, "104": 80, "110": settings["version"], "111": 30,
            "155": 3600.5, "157": "[1,2,3]", "400": json.dumps({"Infantry": {"ID": 1, "Level": 3}}),
            "804": json.dumps({"Cavalry": 2}), "401": json.dumps({"Battle": {"StepCode": 7, "Finish": True}}),
            "403": json.dumps({"GetAutoGoldTime": 1706702400}),
            "404": json.dumps({"Clothes": [{"ID": 0, "IsNew": False, "ADCount": 100000, "ADRecordTime": 0}]}),
            "405": json.dumps({"Clothes": 0}), "808": json.dumps({"CurIndex": 1, "CurRate": 2})}
    save_text = json.dumps(save, separators=(",", ":"))
    write(out, "save_json", "full.json", save_text)
    write(out, "save_json", "empty.json", "{}")
    write(out, "save_file", "full.save", encrypt(settings["saveFileKey"], "-aes-128-ecb", save_text))
    write(out, "save_file", "empty.save", encrypt(settings["saveFileKey"], "-aes-128-ecb", "{}"))
    preference_key = settings["preferenceKey"].encode().hex()
    for name, text in [("counter", "3"), ("date", "2024-01-31"), ("empty", "")]:
        write(out, "secret_string", name, encrypt(preference_key, "-aes-256-ecb", text))
    write(out, "preference_store", "prefs.json", json.dumps({"a": "1", "key": "value", "unicode": "\u00e9"}))
    for index, cell in enumerate(["12", "-3", "1.5", "1|2|3", "0.5|-2|1e3", "line\\nbreak", "", " 7 "]):
        write(out, "config_cell", f"cell{index}", cell)


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1]))
