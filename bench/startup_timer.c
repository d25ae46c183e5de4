/* Times whole runs of a program against one or more references, paired:
 * each round starts the program and then each reference, each with its own
 * standard input from a file and standard output to /dev/null, and keeps
 * the wall time of each. A run that does not end with exit status 0 stops
 * the timing, since its time would not be the time of a run. Prints the
 * program's median and, for each reference, its median and the ratio of the
 * program's to it.
 *
 *   startup_timer ROUNDS INPUT PROGRAM REFERENCE [REFERENCE...] */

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
    if (waitpid(child, &status, 0) != child) {
        perror(program);
        exit(1);
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (WIFEXITED(status))
            fprintf(stderr, "%s ended with exit status %d\n", program, WEXITSTATUS(status));
        else
            fprintf(stderr, "%s ended by signal %d\n", program, WTERMSIG(status));
        exit(1);
    }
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

static const char* base_name(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

int main(int argc, char** argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: %s ROUNDS INPUT PROGRAM REFERENCE [REFERENCE...]\n", argv[0]);
        return 2;
    }
    char* end;
    long rounds = strtol(argv[1], &end, 10);
    if (*argv[1] == 0 || *end != 0 || rounds < 1 || rounds > 1000000) {
        fprintf(stderr, "%s: ROUNDS must be a whole number from 1 to 1000000, not '%s'\n", argv[0], argv[1]);
        return 2;
    }
    const char* input = argv[2];
    int programs = argc - 3; /* the program, then its references */
    double* times = malloc(sizeof(double) * (size_t)rounds * (size_t)programs);
    if (times == 0) {
        perror(argv[0]);
        return 1;
    }
    for (long i = 0; i < rounds; ++i)
        for (int p = 0; p < programs; ++p)
            times[(size_t)p * (size_t)rounds + (size_t)i] = run_once(argv[3 + p], input);

    double own = median(times, (int)rounds);
    printf("%-12s median %8.1f us", base_name(argv[3]), own);
    for (int p = 1; p < programs; ++p) {
        double other = median(times + (size_t)p * (size_t)rounds, (int)rounds);
        printf("   %s %8.1f us ratio %.3f", base_name(argv[3 + p]), other, own / other);
    }
    printf("\n");
    free(times);
    return 0;
}
