# A script that fails: the console shows the traceback in red and the editor marks the failing line.


def divide(a, b):
    return a / b


print("10 / 2 =", divide(10, 2))
print("10 / 0 =", divide(10, 0))
