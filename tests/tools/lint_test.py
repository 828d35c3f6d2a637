#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""tools/lint on a small tree: every kind of fault is reported with its file and line, and
a tree that keeps the rules passes."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LINT = os.path.join(ROOT, "tools", "lint")


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


class LintTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        shutil.copy(os.path.join(ROOT, ".clang-format"), self.root)
        # What the rules allow.
        write(self.root, "src/fetch/Fetch.cpp", '#include "fetch/Fetch.h"\n\n#include "store/Store.h"\n')
        write(self.root, "src/platform/Net.cpp",
              "#include <curl/curl.h>\n#include <libxml/tree.h>\n#include <sys/socket.h>\n#include <unistd.h>\n")
        write(self.root, "src/ui/Window.cpp", '#include <QWidget>\n\n#include "app/App.h"\n')
        write(self.root, "src/store/Store.cpp", '#include "store/private/Inner.h"\n')
        write(self.root, "tests/store/StoreTest.cpp", '#include "store/private/Inner.h"\n')
        write(self.root, "tests/app/AppTest.cpp", '#include <sys/stat.h>\n\n#include "app/App.h"\n#include "store/Store.h"\n')
        write(self.root, "tests/ui/WindowTest.cpp", '#include "app/App.h"\n#include "ui/Window.h"\n')
        write(self.root, "tests/cli/CliTest.cpp", '#include "app/App.h"\n#include "cli/Command.h"\n')
        write(self.root, "src/main.cpp", '#include <QApplication>\n\n#include "ui/Window.h"\n')

    def tearDown(self):
        shutil.rmtree(self.root)

    def lint(self, *options):
        return subprocess.run([sys.executable, LINT, "--root", self.root, *options],
                              capture_output=True, text=True)

    def test_a_tree_that_keeps_the_rules_passes(self):
        result = self.lint()
        self.assertEqual(result.stdout, "")
        self.assertEqual(result.returncode, 0)

    def test_each_fault_is_reported_with_file_and_line(self):
        cases = [
            ("src/store/Up.cpp", '#include "store/Store.h"\n#include "fetch/Fetch.h"\n',
             "src/store/Up.cpp:2: src/store/ is below src/fetch/"),
            ("src/ui/Cli.cpp", '#include "cli/Command.h"\n', "src/ui/Cli.cpp:1: src/ui/ does not use src/cli/"),
            ("src/text/Qt.cpp", "#include <QString>\n", "src/text/Qt.cpp:1: Qt is used only in"),
            ("src/fetch/Curl.cpp", "#include <curl/curl.h>\n", "src/fetch/Curl.cpp:1: libcurl is used only in"),
            ("src/formats/Xml.cpp", "\n#include <libxml/parser.h>\n", "src/formats/Xml.cpp:2: libxml2 is used only in"),
            ("src/text/Iconv.cpp", "#include <iconv.h>\n", "src/text/Iconv.cpp:1: iconv is used only in"),
            ("src/search/Re.cpp", "#include <pcre2.h>\n", "src/search/Re.cpp:1: PCRE2 is used only in"),
            ("src/app/Inner.cpp", '#include "store/private/Inner.h"\n',
             "src/app/Inner.cpp:1: store/private/Inner.h is private to src/store/"),
            # The project's headers are named with quotes from src/.
            ("src/fetch/Angle.cpp", "#include <store/Store.h>\n",
             'src/fetch/Angle.cpp:1: <store/Store.h> is a header of the project: include it as "store/Store.h"'),
            ("src/fetch/Up.cpp", '#include "../store/Store.h"\n',
             'src/fetch/Up.cpp:1: ../store/Store.h goes through "..": name the header from src/'),
            ("tests/store/UpTest.cpp", '#include "../../src/store/Store.h"\n',
             'tests/store/UpTest.cpp:1: ../../src/store/Store.h goes through ".."'),
            # The system's own headers belong to the platform layer.
            ("src/store/Posix.cpp", "#include <string>\n#include <sys/stat.h>\n",
             "src/store/Posix.cpp:2: <sys/stat.h> is a system header, used only in src/platform/"),
            ("src/cli/Tty.cpp", "#include <termios.h>\n", "src/cli/Tty.cpp:1: <termios.h> is a system header"),
            # A test stays on the level of the layer it tests.
            ("tests/store/AboveTest.cpp", '#include "app/App.h"\n',
             "tests/store/AboveTest.cpp:1: tests/store/ tests src/store/, which is below src/app/, "
             "and cannot include app/App.h"),
            ("tests/cli/WindowTest.cpp", '#include "ui/Window.h"\n',
             "tests/cli/WindowTest.cpp:1: tests/cli/ does not use src/ui/"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                write(self.root, path, text)
                result = self.lint("--no-format")
                os.remove(os.path.join(self.root, path))
                self.assertEqual(result.returncode, 1)
                self.assertEqual(len(result.stdout.splitlines()), 1, result.stdout)
                self.assertTrue(result.stdout.startswith(expected), result.stdout)

    def test_a_raw_search_for_a_byte_that_ends_japanese_characters_is_caught(self):
        # Each line searches for a byte from 0x40 to 0x7E, which can be the second half of
        # a character such as "ポ" (0x83 0x7C) or "表" (0x95 0x5C).
        planted = [
            "auto a = text.find('|');",
            "auto b = text.find('\\\\', 3);",
            "auto c = path.rfind(\"\\x5C\");",
            "auto d = line.find(\"]\");",
            "auto e = name.find_first_of(\"/\\\\\");",
            "auto f = name.find_last_of(\"?[\");",
            "auto g = line.find_last_not_of(\" ]\");",
            "bool h = line.ends_with(']');",
            "bool i = line.back() == '@';",
            "auto j = std::count(text.begin(), text.end(), '|');",
            "std::replace(name.begin(), name.end(), '\\\\', '/');",
            "auto k = text.find(\"href=\");",
            "std::regex pattern(\"a\");",
        ]
        body = "".join(f"void F{n}() {{ {line} }}\n" for n, line in enumerate(planted))
        write(self.root, "src/store/Planted.cpp", body)
        result = self.lint("--no-format")
        os.remove(os.path.join(self.root, "src/store/Planted.cpp"))
        self.assertEqual(result.returncode, 1)
        lines = result.stdout.splitlines()
        self.assertEqual([line.split(": ")[0] for line in lines],
                         [f"src/store/Planted.cpp:{n + 1}" for n in range(len(planted))], result.stdout)
        self.assertTrue(all("second half of a Japanese character" in line for line in lines), result.stdout)

    def test_safe_bytes_marked_exceptions_and_the_text_layer_pass(self):
        write(self.root, "src/store/Safe.cpp", "".join(line + "\n" for line in [
            # Bytes below 0x40 are never the second half of a character.
            "auto a = text.find('=');",
            "auto b = text.find(\"\\r\\n\");",
            "auto c = text.find_first_of(\" \\t:\");",
            "auto d = text.find_first_not_of(\"ab\");",
            "bool e = text.rfind(\"plover.\", 0) == 0;",
            "auto f = text.find(\"<a \");",
            "// A comment may say find('|').",
            "auto g = host.find(']');  // not Shift_JIS: an ASCII host name",
            "// not Shift_JIS: the bytes of a JSON document",
            "auto h = json.find(\"jsonfeed\");",
        ]))
        write(self.root, "src/text/Split.cpp", "auto a = text.find('|');\n")
        write(self.root, "tests/store/StoreTest2.cpp", "auto a = text.find('|');\n")
        result = self.lint("--no-format")
        self.assertEqual(result.stdout, "")
        self.assertEqual(result.returncode, 0)
        # A mark without a reason is no mark.
        write(self.root, "src/store/Safe.cpp", "auto g = host.find(']');  // not Shift_JIS:\n")
        result = self.lint("--no-format")
        self.assertEqual(result.returncode, 1)
        self.assertTrue(result.stdout.startswith("src/store/Safe.cpp:1: "), result.stdout)

    def test_a_file_clang_format_would_change_fails(self):
        write(self.root, "src/text/Messy.cpp", "int  Messy( ){return 1;}\n")
        result = self.lint()
        self.assertEqual(result.returncode, 1)
        self.assertIn("src/text/Messy.cpp:1: not as clang-format writes it", result.stdout)
        self.assertEqual(self.lint("--no-format").returncode, 0)


if __name__ == "__main__":
    unittest.main()
