# input() opens the input bar below the editor; type an answer and press Return.

name = input("What is your name? ")
print("Nice to meet you, " + name + "!")
