// An empty unit for a folder whose units are yet to come.
