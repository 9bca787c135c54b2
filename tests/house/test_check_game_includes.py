"""The include checker on small trees made for each case."""
import pathlib
import tempfile
import unittest

import check_game_includes as checker


class CheckerTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.game = pathlib.Path(self.tmp.name) / "game"

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, rel, text):
        path = self.game / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")

    def test_includes_down_the_order_and_of_the_engine_pass(self):
        self.write("record/RuntimeParam.cpp",
                   '#include "RuntimeParam.h"\n#include "core/Seams.h"\n'
                   '#include "engine/base/Clock.h"\n#include "record/UserData.h"\n'
                   '#include <vector>\n')
        self.write("app/main.cpp", '#include "shell/GameComponents.h"\n')
        self.assertEqual(checker.check_sources(self.game), [])

    def test_an_include_up_the_order_is_named_with_its_file_and_line(self):
        self.write("record/Bad.cpp", '#include "core/Seams.h"\n#include "shell/GameFacade.h"\n')
        self.write("board/Item.cpp", '  #  include "board_model/ItemEffect.h"\n')
        faults = checker.check_sources(self.game)
        self.assertEqual(len(faults), 2, faults)
        self.assertIn("board/Item.cpp:1: board/ may not include board_model/", faults[0])
        self.assertIn("record/Bad.cpp:2: record/ may not include shell/", faults[1])
        self.assertIn('#include "shell/GameFacade.h"', faults[1])

    def test_a_folder_outside_the_order_is_a_fault(self):
        self.write("extras/Thing.h", "#pragma once\n")
        faults = checker.check_sources(self.game)
        self.assertEqual(len(faults), 1, faults)
        self.assertIn("extras/", faults[0])

    def test_the_readme_table_must_state_the_order(self):
        rows = ["| folder | may include |", "|---|---|"]
        for i, folder in enumerate(checker.ORDER):
            below = ", ".join(f"`{f}`" for f in checker.ORDER[:i]) or "—"
            rows.append(f"| `{folder}/` | {below} |")
        readme = pathlib.Path(self.tmp.name) / "README.md"
        readme.write_text("\n".join(rows) + "\n", encoding="utf-8")
        self.assertEqual(checker.check_readme(readme), [])

        rows[-1] = "| `app/` | `shell` |"  # a row that leaves folders out
        readme.write_text("\n".join(rows) + "\n", encoding="utf-8")
        faults = checker.check_readme(readme)
        self.assertEqual(len(faults), 1, faults)
        self.assertIn("app/", faults[0])


if __name__ == "__main__":
    unittest.main()
