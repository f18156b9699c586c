# Registry access and Explorer verb; start-up entries; registry rule files and scans.
