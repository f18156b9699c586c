# ucHyperListNG and its classes. Paths relative to controls/.
