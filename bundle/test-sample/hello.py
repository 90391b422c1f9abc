# The classic first program.
import sys

print("Hello, world!")
print("Python", sys.version.split()[0])
