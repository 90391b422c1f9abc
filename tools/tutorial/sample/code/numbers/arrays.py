import numpy as np

a = np.arange(10)
print(a, a.sum())
