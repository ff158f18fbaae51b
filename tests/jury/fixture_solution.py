#!/usr/bin/python3
# A correct solution in Python, as a contestant would submit it: the cheapest items first.
with open("dak.in") as source:
    numbers = [int(word) for word in source.read().split()]
n, budget, target = numbers[0], numbers[1], numbers[2]
costs = []
for i in range(n):
    start, gain = numbers[3 + 2 * i], numbers[4 + 2 * i]
    if start >= target:
        costs.append(0)
    elif gain > 0:
        costs.append((target - start + gain - 1) // gain)
count = 0
for cost in sorted(costs):
    if cost > budget:
        break
    budget -= cost
    count += 1
with open("dak.out", "w") as answer:
    answer.write(f"{count}\n")
