"""scripts/check-layers on small trees made here: which includes pass, which fail and how it says so."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
CHECK = os.path.join(SOURCE, "scripts", "check-layers")

TABLE = """\
# bottom first
engine-only SDL GL/ curl/
core      lib_engine  engine/core
platform  lib_engine  engine/platform
browser   lib_engine  engine/platform/web
base      lib_game    src/base
battle    lib_game    src/battle src/levels
shell     siegeline_core  src/shell
"""


def run(files, table=TABLE):
    """Writes the files into a fresh tree with the table and runs the check on it."""
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "cmake"))
        with open(os.path.join(root, "cmake", "layers.txt"), "w") as out:
            out.write(table)
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as out:
                out.write(textwrap.dedent(text))
        done = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        return done.returncode, done.stdout, done.stderr


def includes(*targets):
    return "".join(f'#include "{t}"\n' for t in targets) + "int x;\n"


class CheckLayersTest(unittest.TestCase):
    def test_includes_that_run_down_or_stay_on_their_floor_pass(self):
        cases = {
            "down across libraries": {"src/shell/A.cpp": includes("src/base/B.h", "engine/core/C.h")},
            "within one folder": {"src/battle/A.cpp": includes("src/battle/A.h")},
            "between folders of one floor": {"src/levels/A.cpp": includes("src/battle/B.h"),
                                             "src/battle/B.cpp": includes("src/levels/A.h")},
            "a browser file above its parent folder's floor": {
                "engine/platform/web/A.cpp": includes("engine/platform/B.h", "engine/core/C.h")},
            "outside the table": {"src/base/A.cpp": includes("support/GameTest.h", "nlohmann/json.hpp"),
                                  "tests/T.cpp": includes("src/shell/Top.h")},
            "library headers where they may be": {"engine/platform/A.cpp": "#include <SDL.h>\n#include <GL/gl.h>\n",
                                                   "src/base/A.cpp": "#include <vector>\n#include <glm/glm.hpp>\n",
                                                   "tests/T.cpp": "#include <SDL.h>\n"},
        }
        for name, files in cases.items():
            with self.subTest(name):
                code, out, err = run(files)
                self.assertEqual(code, 0, err)
                self.assertIn("every include runs down", out)

    def test_an_include_that_runs_up_fails_with_its_file_line_and_floors(self):
        cases = [
            ("src/battle/Level.cpp", "src/shell/Root.h", 2, "shell", "battle"),
            ("engine/core/Object.h", "src/base/Define.h", 2, "base", "core"),
            # A folder that is a floor of its own is above its parent folder's floor.
            ("engine/platform/Input.cpp", "engine/platform/web/Web.h", 2, "browser", "platform"),
        ]
        for path, target, line, upper, lower in cases:
            with self.subTest(path):
                code, out, err = run({path: "// what it is\n" + includes(target), target: "int y;\n"})
                self.assertEqual(code, 1)
                self.assertIn(f"{path}:{line}: includes {target} of floor '{upper}' from floor '{lower}'", err)
                self.assertIn("1 upward or unplaced", out)

    def test_a_platform_library_header_in_the_game_fails(self):
        for header in ["SDL.h", "GL/gl.h", "curl/curl.h"]:
            with self.subTest(header):
                code, _, err = run({"src/battle/A.cpp": f"#include <vector>\n#include <{header}>\n"})
                self.assertEqual(code, 1)
                self.assertIn(f"src/battle/A.cpp:2: includes <{header}>, which only engine/ may include", err)

    def test_a_relative_include_is_judged_by_the_file_it_reaches(self):
        files = {"src/battle/Level.cpp": includes("../shell/Root.h"), "src/shell/Root.h": "int y;\n",
                 "src/shell/Top.cpp": includes("Root.h", "../battle/Level.h"), "src/battle/Level.h": "int z;\n"}
        code, _, err = run(files)
        self.assertEqual(code, 1)
        self.assertEqual(err.strip().splitlines(), [
            "src/battle/Level.cpp:1: includes src/shell/Root.h of floor 'shell' from floor 'battle' below it; "
            "an include may only run down"])

    def test_every_upward_include_is_reported_not_only_the_first(self):
        code, _, err = run({"src/base/A.cpp": includes("src/battle/B.h", "src/base/A.h", "src/shell/C.h"),
                            "src/battle/B.h": includes("src/shell/C.h")})
        self.assertEqual(code, 1)
        self.assertEqual(sorted(line.split(":")[0] + ":" + line.split(":")[1] for line in err.splitlines()),
                         ["src/base/A.cpp:1", "src/base/A.cpp:3", "src/battle/B.h:1"])

    def test_a_source_folder_on_no_floor_fails(self):
        code, _, err = run({"src/newthing/Thing.cpp": includes("src/base/B.h")})
        self.assertEqual(code, 1)
        self.assertIn("src/newthing/Thing.cpp: its folder src/newthing is on no floor", err)

    def test_a_bad_table_stops_with_its_line(self):
        cases = {
            "a folder on two floors": (TABLE + "again lib_x src/base\n", "layers.txt:9: src/base is already"),
            "a floor without folders": ("core lib_engine\n", "layers.txt:1: a floor needs"),
        }
        for name, (table, message) in cases.items():
            with self.subTest(name):
                code, _, err = run({"engine/core/A.cpp": includes()}, table)
                self.assertNotEqual(code, 0)
                self.assertIn(message, err)

    def test_a_library_that_needs_a_symbol_of_a_library_above_fails(self):
        # The call up passes the include check (a declaration of its own), so only the archives show it.
        sources = {
            "engine": "int EngineValue() { return 1; }\n",
            "game": "int EngineValue();\nint GameValue() { return EngineValue() + 1; }\n",
            "core": "int TopValue() { return 3; }\n",
        }
        with tempfile.TemporaryDirectory() as build:
            table = os.path.join(build, "layers.txt")
            with open(table, "w") as out:
                out.write("a lib_engine engine/core\nb lib_game src/base\nc siegeline_core src/shell\n")

            def archive(lower_calls_up):
                for name, text in sources.items():
                    if name == "engine" and lower_calls_up:
                        text = "int TopValue();\nint EngineValue() { return TopValue(); }\n"
                    with open(os.path.join(build, name + ".cpp"), "w") as out:
                        out.write(text)
                    subprocess.run(["c++", "-c", name + ".cpp", "-o", name + ".o"], cwd=build, check=True)
                    library = "siegeline_core" if name == "core" else "lib_" + name
                    target = os.path.join(build, f"lib{library}.a")
                    if os.path.exists(target):
                        os.remove(target)
                    subprocess.run(["ar", "rcs", target, name + ".o"], cwd=build, check=True)
                return subprocess.run([sys.executable, CHECK, "--root", build, "--table", table, "--libraries",
                                       build], capture_output=True, text=True)

            clean = archive(lower_calls_up=False)
            self.assertEqual(clean.returncode, 0, clean.stderr)
            self.assertIn("no library needs one above it", clean.stdout)
            up = archive(lower_calls_up=True)
            self.assertEqual(up.returncode, 1)
            self.assertIn("liblib_engine.a needs TopValue() from libsiegeline_core.a above it", up.stderr)

    def test_the_tree_itself_has_no_upward_include(self):
        done = subprocess.run([sys.executable, CHECK, "--root", SOURCE], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)


if __name__ == "__main__":
    unittest.main()
