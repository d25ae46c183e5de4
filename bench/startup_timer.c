/* Times whole runs of two programs, paired: each round starts the program
 * and then its reference, each with its own standard input from a file and
 * standard output to /dev/null, and keeps the wall time of each. Prints the
 * median of each and their ratio.
 *
 *   startup_timer ROUNDS INPUT PROGRAM REFERENCE */

#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static double run_once(const char* program, const char* input)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {(char*)program, 0};
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child;
    if (posix_spawn(&child, program, &actions, 0, argv, environ) != 0) {
        perror(program);
        exit(1);
    }
    int status;
    waitpid(child, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &end);
    posix_spawn_file_actions_destroy(&actions);
    return (double)(end.tv_sec - start.tv_sec) * 1e6 + (double)(end.tv_nsec - start.tv_nsec) / 1e3;
}

static int by_value(const void* a, const void* b)
{
    double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static double median(double* values, int count)
{
    qsort(values, (size_t)count, sizeof *values, by_value);
    return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: %s ROUNDS INPUT PROGRAM REFERENCE\n", argv[0]);
        return 2;
    }
    int rounds = atoi(argv[1]);
    double* program = malloc(sizeof(double) * (size_t)rounds);
    double* reference = malloc(sizeof(double) * (size_t)rounds);
    for (int i = 0; i < rounds; ++i) {
        program[i] = run_once(argv[3], argv[2]);
        reference[i] = run_once(argv[4], argv[2]);
    }
    double p = median(program, rounds), r = median(reference, rounds);
    printf("%-12s median %8.1f us   reference %8.1f us   ratio %.3f\n",
        strrchr(argv[3], '/') ? strrchr(argv[3], '/') + 1 : argv[3], p, r, p / r);
    return 0;
}
