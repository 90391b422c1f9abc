# A few numpy array operations.
import numpy as np

a = np.arange(12).reshape(3, 4)
print("array:")
print(a)
print("sum of each column:", a.sum(axis=0))
print("mean:", a.mean())
print("transposed shape:", a.T.shape)
