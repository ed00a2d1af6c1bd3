-- Demo figures for the monthly annexes of December: the budget functions
-- and groups, a cheque of January, and a commitment paid on itself. The
-- journal the annexes read is posted from the registers in
-- 150_december_journal.sql.
INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('04', 'ADMINISTRAÇÃO');
INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('09', 'PREVIDÊNCIA SOCIAL');
INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('12', 'EDUCAÇÃO');
INSERT INTO TABGRUPO (GRUPO, NOME) VALUES (0, 'NÃO INFORMADO');
INSERT INTO TABGRUPO (GRUPO, NOME) VALUES (1, 'PESSOAL E ENCARGOS SOCIAIS');
INSERT INTO TABGRUPO (GRUPO, NOME) VALUES (3, 'OUTRAS DESPESAS CORRENTES');

-- The supplier payment of the demo account went by cheque.
INSERT INTO CHEQORD (CHEQORD, CONTA, CHEQN, ORDPG, DTLAN, VALOR) VALUES (11001, '12345-6', '850012', 41, '2026-01-20', 1250.40);
UPDATE ORDCAI SET CHEQORD = 11001 WHERE REG = 5302;

-- A December commitment of the school meals settled and paid on itself,
-- without sub-commitments, from the FUNDEB account.
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, SUBEM, DTLIQ, DTPAG, VAPAG, CODIF, VINGRUPO, VINCODIGO,
                    CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, LICIT, PROCLIC, TPEM, PRODU)
VALUES (11001, 5001, '1101', '2026-12-15', 3800.00, 0, '2026-12-15', '2026-12-15', 3800.00, 5101, '002', '101',
        '3', '3', '90', '39', '00', 'PREGÃO PRESENCIAL', '000012/26', 'OR',
        'Fornecimento de gêneros alimentícios para a merenda escolar das escolas municipais, conforme pregão 12/2026');
