import matplotlib.pyplot as plt

plt.bar(range(6), [1, 2, 3, 4, 5, 6])
plt.show()
