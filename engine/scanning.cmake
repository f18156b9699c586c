# Single-file scan and report, folder walk, heuristic chain, icon heuristic, hidden items, healing.
