// Filled in with the part it measures.
int main() { return 0; }
