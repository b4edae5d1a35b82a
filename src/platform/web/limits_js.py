#!/usr/bin/env python3
"""Writes the bounds of src/core/input_limits.h as a script for the page:
one frozen object, TOVAK_LIMITS, with each constant's value, so the page
refuses what the desktop refuses, in the same words. A refusal's words
that do not name their bound stop the build.

usage: limits_js.py input_limits.h out.js
"""
import ast
import json
import operator
import re
import sys

OPERATORS = {ast.Add: operator.add, ast.Sub: operator.sub, ast.Mult: operator.mul,
             ast.LShift: operator.lshift}


def value_of(node):
    if isinstance(node, ast.Constant) and isinstance(node.value, int):
        return node.value
    if isinstance(node, ast.BinOp) and type(node.op) in OPERATORS:
        return OPERATORS[type(node.op)](value_of(node.left), value_of(node.right))
    raise ValueError('only whole numbers, + - * and << are understood')


def read(path):
    text = open(path, encoding='utf-8').read()
    limits = {}
    for m in re.finditer(r'^const int (\w+) = ([^;]+);', text, re.M):
        limits[m.group(1)] = value_of(ast.parse(m.group(2), mode='eval').body)
    for m in re.finditer(r'^const char\* const (\w+) = ("(?:[^"\\]|\\.)*");', text, re.M):
        limits[m.group(1)] = ast.literal_eval(m.group(2))
    return limits


def check(limits):
    """Each FOO_TOO_LONG must name FOO_MAX_BYTES, in bytes or in KiB."""
    for name, words in limits.items():
        if not name.endswith('_TOO_LONG'):
            continue
        bound = limits[name[:-len('_TOO_LONG')] + '_MAX_BYTES']
        named = [str(bound)] + ([f'{bound // 1024} KiB'] if bound % 1024 == 0 else [])
        if not any(n in words for n in named):
            sys.exit(f'limits_js.py: {name} ("{words}") does not name its bound, {bound} bytes')


def main():
    source, out = sys.argv[1], sys.argv[2]
    limits = read(source)
    if not limits:
        sys.exit(f'limits_js.py: {source}: no bounds found')
    check(limits)
    body = '\n'.join(f'  {name}: {json.dumps(value)},' for name, value in limits.items())
    with open(out, 'w', encoding='utf-8') as f:
        f.write('// Made at build time from src/core/input_limits.h: how much of a file from\n'
                '// outside is read, and the words that refuse one past it.\n'
                f'var TOVAK_LIMITS = Object.freeze({{\n{body}\n}});\n')


if __name__ == '__main__':
    main()
