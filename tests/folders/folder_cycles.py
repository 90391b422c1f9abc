"""Fails when the folders of src/ include each other in a circle, directly or through others.

A folder is the directory that holds a file; a file of folder A that includes a header of folder B
makes A depend on B. Every circle found is listed with one include line for each of its steps.
"""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_dependencies(src):
    """{folder: {folder it includes: 'file:line includes header'}}, one example include per pair."""
    depends = collections.defaultdict(dict)
    for directory, _, names in os.walk(src):
        folder = os.path.relpath(directory, src)
        for name in sorted(names):
            path = os.path.join(directory, name)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    # Headers are found from src/ first, then beside the including file.
                    for root in (src, directory):
                        header = os.path.normpath(os.path.join(root, match.group(1)))
                        if os.path.isfile(header):
                            break
                    else:
                        continue
                    target = os.path.relpath(os.path.dirname(header), src)
                    if target != folder and target not in depends[folder]:
                        where = os.path.relpath(path, src)
                        depends[folder][target] = f"{where}:{number} includes {os.path.relpath(header, src)}"
    return depends


def strongly_connected(depends):
    """The groups of folders that reach each other, of two or more folders (Tarjan's algorithm)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(folder):
        index[folder] = low[folder] = len(index)
        stack.append(folder)
        on_stack.add(folder)
        for target in depends.get(folder, {}):
            if target not in index:
                visit(target)
                low[folder] = min(low[folder], low[target])
            elif target in on_stack:
                low[folder] = min(low[folder], index[target])
        if low[folder] == index[folder]:
            group = set()
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.add(member)
                if member == folder:
                    break
            if len(group) > 1:
                groups.append(group)

    for folder in sorted(depends):
        if folder not in index:
            visit(folder)
    return groups


def circle_through(start, group, depends):
    """A shortest circle from `start` back to itself inside `group`, as a list of folders."""
    came_from = {start: None}
    queue = collections.deque([start])
    while queue:
        folder = queue.popleft()
        for target in sorted(depends.get(folder, {})):
            if target not in group:
                continue
            if target == start:
                path = [folder]
                while came_from[path[-1]] is not None:
                    path.append(came_from[path[-1]])
                return list(reversed(path)) + [start]
            if target not in came_from:
                came_from[target] = folder
                queue.append(target)
    return [start]


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    depends = folder_dependencies(src)
    groups = strongly_connected(depends)
    for group in groups:
        # Every pair of the group that includes each other, then one circle through each other folder.
        shown = set()
        for start in sorted(group):
            circle = circle_through(start, group, depends)
            steps = list(zip(circle, circle[1:]))
            if all(step in shown for step in steps):
                continue
            shown.update(steps)
            print("folder include circle: " + " -> ".join(circle))
            for folder, target in steps:
                print("    " + depends[folder][target])
    if not groups:
        print(f"no folder include circles among the {len(depends)} folders of {os.path.normpath(src)}")
    return 1 if groups else 0


if __name__ == "__main__":
    sys.exit(main())
