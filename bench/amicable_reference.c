/* The search of amicable written as plain C: the same loops over 16-bit
   values, the divisor sum computed afresh for every pair. */

#include <stdint.h>
#include <stdio.h>

static int16_t divisor_sum(int16_t n)
{
    int16_t s = 0;
    int16_t e = n / 2;
    for (int16_t d = 1; d <= e; d++)
        if (n % d == 0)
            s += d;
    return s;
}

int main(void)
{
    for (int16_t i = 1; i <= 1500; i++) {
        int16_t si = divisor_sum(i);
        for (int16_t j = i; j <= 1500; j++) {
            int16_t sj = divisor_sum(j);
            if (i == sj && j == si)
                printf("%5d%5d\r\n", i, j);
        }
    }
    return 0;
}
