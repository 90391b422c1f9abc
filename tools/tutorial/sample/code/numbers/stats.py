import numpy as np

sample = np.array([2.0, 3.5, 1.0, 4.5, 3.0])
print("mean", sample.mean(), "median", np.median(sample), "std", sample.std())
