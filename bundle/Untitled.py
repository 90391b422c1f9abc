# A new script. Tap Run to see what it prints in the console below.

print("Hello, world!")
