#!/usr/bin/env python3
"""The up-to-date check of the fragments the tools/gen_*.py scripts write into tools/catalogue.

Runs every fragment generator (gen_pipes, gen_fluids, gen_schemes, gen_pricelist) on a copy of
tools/ and reports each fragment that differs from what its generator writes now. Exit status 1
when one differs; the tree itself is never written. gen_fluids needs python3-iapws; without it
that generator is skipped and said so.
"""
import importlib.util
import filecmp
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
GENERATORS = ["gen_pipes.py", "gen_fluids.py", "gen_schemes.py", "gen_pricelist.py"]
# The generators that need a module the build machine may lack.
NEEDS = {"gen_fluids.py": "iapws"}


def main() -> int:
    with tempfile.TemporaryDirectory() as tmp:
        copy = pathlib.Path(tmp)
        shutil.copytree(ROOT / "tools", copy / "tools")
        for gen in GENERATORS:
            module = NEEDS.get(gen)
            if module and importlib.util.find_spec(module) is None:
                print(f"tools/{gen} skipped: the module {module} is not installed")
                continue
            run = subprocess.run([sys.executable, str(copy / "tools" / gen)], cwd=copy,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if run.returncode != 0:
                print(f"tools/{gen} failed: {run.stderr.strip()}")
                return 1
        stale = []
        for path in sorted((copy / "tools" / "catalogue").rglob("*")):
            if not path.is_file():
                continue
            rel = path.relative_to(copy)
            mine = ROOT / rel
            if not mine.is_file() or not filecmp.cmp(path, mine, shallow=False):
                stale.append(str(rel))
        for rel in stale:
            print(f"{rel}: not what its generator writes; run the tools/gen_*.py scripts")
        return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
