"""The peer of the completion benchmark: jedi's completion of the same text, called directly in python3
with the environment the app's completion service uses, for the script at PATH. Prints the cold time (first call, import of
jedi included) and the median of the next ROUNDS calls, in milliseconds."""
import statistics
import sys
import time

source_file, source_path, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
with open(source_file, encoding="utf-8") as f:
    source = f.read()

start = time.perf_counter()
import jedi  # noqa: E402

jedi.Script(source, path=source_path, environment=jedi.InterpreterEnvironment()).complete()
cold = (time.perf_counter() - start) * 1000
warm = []
for _ in range(rounds):
    start = time.perf_counter()
    jedi.Script(source, path=source_path, environment=jedi.InterpreterEnvironment()).complete()
    warm.append((time.perf_counter() - start) * 1000)
print("%.1f %.1f" % (cold, statistics.median(warm)))
