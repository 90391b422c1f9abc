"""A script starts child interpreters through sys.executable, as under python3."""
import sys
import textwrap


def test_subprocess_and_a_spawn_pool_run_on_the_embedded_interpreters_version(runner, write):
    path = write("children.py", textwrap.dedent("""
        import multiprocessing, os, subprocess, sys

        def square(x):
            return x * x

        if __name__ == "__main__":
            print(os.path.realpath(sys.executable) == os.path.realpath("/usr/bin/python%d.%d" % sys.version_info[:2]))
            child = subprocess.run([sys.executable, "-c", "import sys, _ssl, _decimal, _json; print(sys.version_info[:3])"],
                                   capture_output=True, text=True)
            print(child.returncode, child.stdout.strip() == str(sys.version_info[:3]), child.stderr[-400:])
            with multiprocessing.get_context("spawn").Pool(2) as pool:
                print(pool.map(square, range(6)))
    """))
    result = runner(path)
    assert result.returncode == 0, result.stderr
    assert result.text("print_error:hash:") == ""
    assert result.text() == "True\n0 True \n[0, 1, 4, 9, 16, 25]\n"
    assert result.statuses() == [True, False]
