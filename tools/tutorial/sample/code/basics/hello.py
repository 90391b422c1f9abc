print("Hello from the tutorial!")
