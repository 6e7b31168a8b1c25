#!/usr/bin/env python3
"""The include check on small trees: a clean tree passes; each broken rule fails with a line that
names the file, the line and the rule. Usage: check_layers_test.py PATH/TO/check_layers.py"""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'scripts',
                                                                  'check_layers.py')

TABLE = """# Architecture
```layers
platform/low
platform/mid platform/side
game/top
```

```system-headers
GLFW/: game/top
```
"""

# A clean tree: every include points down, and a source that shares its name with a lower header
# (game/top/mid.cpp) has a header of its own beside it.
CLEAN = {
    'platform/low/low.h': '#pragma once\n',
    'platform/mid/mid.h': '#pragma once\n#include "platform/low/low.h"\n',
    'platform/side/side.h': '#pragma once\n#include "platform/low/low.h"\n',
    'game/top/top.cpp': '#include "platform/mid/mid.h"\n#include <GLFW/glfw3.h>\n#include <vector>\n',
    'game/top/mid.h': '#pragma once\n',
    'game/top/mid.cpp': '#include "game/top/mid.h"\n#include "platform/mid/mid.h"\n',
}


def run(files, table=TABLE):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, 'docs'))
        with open(os.path.join(root, 'docs', 'architecture.md'), 'w') as f:
            f.write(table)
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w') as f:
                f.write(text)
        r = subprocess.run([sys.executable, CHECK, '--root', root], capture_output=True, text=True)
        return r.returncode, r.stdout


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_whose_includes_point_down_passes(self):
        code, out = run(CLEAN)
        self.assertEqual(code, 0, out)
        self.assertIn('0 cycles, 0 faults', out)

    def test_each_broken_rule_fails_naming_the_include(self):
        cases = [
            ('back include', {'platform/low/low.h': '#pragma once\n#include "platform/mid/mid.h"\n'},
             'FAULT platform/low/low.h:2: platform/low (layer 0) includes platform/mid/mid.h of the higher layer 1'),
            ('peer include', {'platform/side/side.h': '#pragma once\n#include "platform/mid/mid.h"\n'},
             'FAULT platform/side/side.h:2: platform/side includes platform/mid/mid.h of platform/mid, a folder of '
             'the same layer 1'),
            ('folder missing from the table', {'platform/extra/extra.h': '#pragma once\n'},
             'FAULT platform/extra/extra.h: its folder is not in the layer table'),
            ('system header outside its folders', {'platform/mid/gl.cpp': '#include <GLFW/glfw3.h>\n'},
             'FAULT platform/mid/gl.cpp:1: <GLFW/glfw3.h> may be included only in game/top'),
            ('a header defined in a higher folder', {'platform/mid/low.cpp': '#include "platform/low/low.h"\n'},
             'FAULT platform/mid/low.cpp:1: implements platform/low/low.h of platform/low: a header and the source '
             'that defines it stand in one folder'),
        ]
        for name, change, fault in cases:
            with self.subTest(name):
                code, out = run({**CLEAN, **change})
                self.assertEqual(code, 1, out)
                self.assertIn(fault, out)

    def test_a_cycle_is_reported_even_when_the_table_puts_both_folders_in_one_layer(self):
        table = TABLE.replace('platform/low\nplatform/mid platform/side', 'platform/low platform/mid platform/side')
        files = {**CLEAN, 'platform/low/low.h': '#pragma once\n#include "platform/mid/mid.h"\n'}
        code, out = run(files, table)
        self.assertEqual(code, 1, out)
        self.assertIn('FAULT cycle between folders: platform/low <-> platform/mid', out)
        self.assertIn('1 cycles', out)


if __name__ == '__main__':
    unittest.main()
