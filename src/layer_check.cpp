// The program that links one model library whole with only the libraries
// it names (see CMakeLists.txt): it builds only when the model calls
// nothing above its layer.
int main() { return 0; }
