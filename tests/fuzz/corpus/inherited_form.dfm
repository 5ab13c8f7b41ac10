inherited Form1: TStForm
  object Label1: TStControl [0]
  end
  inherited Edit1: TStControl [1]
  end
  inherited Panel1: TStPanel [2]
    Caption = 'derived'
  end
end
