#!/usr/bin/env python3
"""The reach check over small trees of its own: what it counts as the game reaching a function,
what it reports, and the allow-list lines it asks to add, take out or mend."""
import contextlib
import io
import os
import shutil
import tempfile
import textwrap
import unittest

import check_reach

HEADER = """\
#pragma once
namespace vellmar {
class Camera {
 public:
  bool near_view(double x) const;
  double span() const { return span_; }
  void pose(double dt);
  void set_span(double s) { span_ = s; }
 private:
  double span_ = 1.0;
};
double blend(double k);
}  // namespace vellmar
"""

SOURCE = """\
#include "game/town/camera.hpp"
namespace vellmar {
namespace {
double eased(double k) { return k; }
}  // namespace
bool Camera::near_view(double x) const { return x < span_; }
void Camera::pose(double dt) { span_ += eased(dt); }
double blend(double k) { return k * 2.0; }
}  // namespace vellmar
"""

TEST = """\
#include "game/town/camera.hpp"
void check(vellmar::Camera& c) {
  c.near_view(1.0);
  c.pose(0.1);
  c.set_span(2.0);
  (void)c.span();
  vellmar::blend(0.5);
}
"""


class ReachCheck(unittest.TestCase):
    def tree(self, files, allowed=''):
        """Runs the check over a tree of `files` (path -> text) with the allow-list text; answers
        its exit status and its report."""
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
                f.write(textwrap.dedent(text))
        allow = os.path.join(root, 'allowed.txt')
        with open(allow, 'w', encoding='utf-8') as f:
            f.write(allowed)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = check_reach.main([root, allow])
        return status, out.getvalue()

    def base(self, **more):
        files = {'game/town/camera.hpp': HEADER, 'game/town/camera.cpp': SOURCE,
                 'game/town/tests/camera_test.cpp': TEST}
        files.update(more)
        return files

    def test_what_the_game_reaches(self):
        # Each case: a shipped file that mentions the names, and the functions then reported.
        everything = {'Camera::near_view', 'Camera::pose', 'Camera::set_span', 'blend'}
        cases = [
            ('nothing calls them but the test', '', everything),
            ('a call in the game', 'void f(vellmar::Camera& c) { c.near_view(0.5); }',
             everything - {'Camera::near_view'}),
            ('taken by address', 'auto p = &vellmar::Camera::pose;', everything - {'Camera::pose'}),
            ('named in a comment or a string only',
             '// near_view\nconst char* s = "pose";\nconst char* r = R"(set_span)";', everything),
            ('inside a block comment, then a real call',
             '/* blend( */ double g() { return vellmar::blend(1.0); }', everything - {'blend'}),
        ]
        for what, game, expected in cases:
            with self.subTest(what):
                status, report = self.tree(self.base(**{'game/app/user.cpp': game}))
                self.assertEqual(status, 1)
                reported = {line.split()[0] for line in report.splitlines()
                            if line.endswith(check_reach.PLACEHOLDER)}
                self.assertEqual(reported, expected)

    def test_readers_file_locals_and_other_callers(self):
        # A member reader (span), a function of an unnamed namespace (eased) and a test-only
        # function a content tool calls (blend) are never reported; a picture program is a test.
        tools = {
            'tools/art/CMakeLists.txt': 'add_custom_command(OUTPUT x COMMAND art)\n',
            'tools/art/main.cpp': 'int main() { return int(vellmar::blend(1.0)); }\n',
            'tools/gallery/CMakeLists.txt': 'add_executable(gallery main.cpp)\n',
            'tools/gallery/main.cpp': 'void g(vellmar::Camera& c) { c.pose(0.0); }\n',
        }
        status, report = self.tree(self.base(**tools))
        names = [line.split()[0] for line in report.splitlines()
                 if line.endswith(check_reach.PLACEHOLDER)]
        self.assertEqual(sorted(names), ['Camera::near_view', 'Camera::pose', 'Camera::set_span'])
        self.assertEqual(status, 1)

    def test_the_lines_to_add_take_out_and_mend(self):
        allowed = ('# why the game never calls these\n'
                   'Camera::near_view  game/town/camera.cpp  read by the camera tests\n'
                   'Camera::pose  game/town/camera.cpp  stepped by the tests\n'
                   'Camera::set_span  game/town/camera.hpp  set by the tests\n'
                   'blend  game/town/camera.cpp\n'
                   'Camera::gone  game/town/camera.cpp  a function since removed\n'
                   'Camera::pose  game/town/camera.cpp  listed twice\n')
        status, report = self.tree(self.base(), allowed)
        self.assertEqual(status, 1)
        self.assertIn('5: "blend  game/town/camera.cpp" needs a name, a file and the reason', report)
        self.assertIn('6: Camera::gone  game/town/camera.cpp  (no such function is defined in that '
                      'file)', report)
        self.assertIn('7: Camera::pose game/town/camera.cpp is listed already on line 3', report)
        self.assertIn(f'blend  game/town/camera.cpp  {check_reach.PLACEHOLDER}', report)
        # Once the game calls what a line allows, the line is stale.
        status, report = self.tree(
            self.base(**{'game/app/user.cpp': 'void f(vellmar::Camera& c) { c.pose(0.5); }'}),
            'Camera::near_view  game/town/camera.cpp  read by the camera tests\n'
            'Camera::pose  game/town/camera.cpp  stepped by the tests\n'
            'Camera::set_span  game/town/camera.hpp  set by the tests\n'
            'blend  game/town/camera.cpp  read by the tests\n')
        self.assertEqual(status, 1)
        self.assertIn('2: Camera::pose  game/town/camera.cpp  (the game reaches it now)', report)
        # Every line matching: the check passes.
        status, report = self.tree(
            self.base(),
            'Camera::near_view  game/town/camera.cpp  read by the camera tests\n'
            'Camera::pose  game/town/camera.cpp  stepped by the tests\n'
            'Camera::set_span  game/town/camera.hpp  set by the tests\n'
            'blend  game/town/camera.cpp  read by the tests\n')
        self.assertEqual(status, 0, report)


if __name__ == '__main__':
    unittest.main()
