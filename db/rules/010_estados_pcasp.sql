-- Rules database of the chart of accounts: which plan each state follows.
CREATE TABLE ESTADOS_PCASP (
    UF                     VARCHAR(2) NOT NULL PRIMARY KEY,
    UTILIZA_RECEITA_PADRAO CHAR(1),
    UTILIZA_DESPESA_PADRAO CHAR(1),
    UTILIZA_PLANO_PADRAO   CHAR(1),
    EXERC_INICIAL          VARCHAR(4)
);
