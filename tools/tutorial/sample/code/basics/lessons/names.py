greeting = "Hello"
name = input("Your name? ")
print(greeting + ", " + name + "!")
